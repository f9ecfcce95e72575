#pragma once
// What is said as a scanning highlight moves (the scanning option SpeakOnHighlight), and
// whether it is still being said (WaitForSpeech holds the automatic step meanwhile).

#include <QString>

// SpeakOnHighlight 1 or 2: the word of palette slot index, its recording when recorded words
// are on and it has one, else the voice.
void sayHighlightedColour(int index);

// SpeakOnHighlight 2 only: a menu command, a settings control, a drawing on the chooser.
// Any screen or panel that scans its items calls it with the item's Italian name.
void sayHighlightedText(const QString &text);

// The highlight's word (spoken or recorded) is still being heard.
bool highlightSpeechGoing();
