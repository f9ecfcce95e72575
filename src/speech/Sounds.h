#pragma once
// The effect sounds and the recorded words, played from the folders beside the program.

#include <QString>

// The colouring sound and the beep; both silent while the sounds are switched off.
void SuonoColora();
void SuonoBip();
// A finished drawing's fanfare (about 2.5 s), silent too while the sounds are off.
void SuonoFesta();
// Makes the first beep start at once: decodes the effects and opens the audio device.
void prepareEffectSounds();

// Plays the recorded word name (see recordedWordPath), whatever the settings say.
void SuonoRegistrato(const QString &name);

// After a colour is chosen: its word spoken when the voice is on, its recording played when
// recordings are on (the voice panel keeps at most one of the two on).
void nameChosenColour(int index);
