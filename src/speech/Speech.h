#pragma once
// Naming colours with the speech voice.

#include <QString>

// What the voice says for a colour's word: accented vowels become the plain vowel and an
// apostrophe, a few signs are dropped, "&" is spelled out; everything else stays as written.
QString testoParlato(const QString &word);

// Cuts off the speech in progress and says the word of palette slot index (0 to 20), if it has one.
void LeggiColore(int index);

// Gives the engine the voice and speed of the settings.
void ImpostaVoce();

// The sentence the voice panel plays when the voice's picture is clicked.
inline const QString FraseDiProva = QStringLiteral("Questa e' la voce che hai selezionato");
void speakSampleSentence();
