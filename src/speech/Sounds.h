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

// Plays the recorded word name from "vociregistrate", whatever the settings say. The name
// comes from the settings file, which anyone can edit: only a bare file name is played.
void SuonoRegistrato(const QString &name);

// The full path of a recorded word, or empty when name is not a bare file name.
QString recordedWordPath(const QString &name);

// After a colour is chosen: its word spoken when the voice is on, its recording played when
// recordings are on (the voice panel keeps at most one of the two on).
void nameChosenColour(int index);
