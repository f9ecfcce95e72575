#pragma once
// What becomes of a word recorded in the program: its level, the silence cut from both ends,
// and the file it is kept in, in the user's recordings folder.

#include "speech/WavFile.h"

#include <QString>

// Samples at or below this (of 32767) count as silence: a quiet room through a common
// microphone stays well under it, a word said at arm's length goes well above.
constexpr int SilenceThreshold = 600;
// Kept before the first and after the last sound, so a soft start or end is not cut.
constexpr int SilenceMarginMs = 120;

// The loudest sample of 16-bit little-endian samples, from 0 (silence) to 1 (full scale).
double peakLevel(const char *samples, qint64 bytes);
double peakLevel(const PcmSound &sound);

// The sound without the silence at either end, keeping marginMs of it on each side; empty
// samples when the sound holds nothing above threshold.
PcmSound trimSilence(const PcmSound &sound, int threshold = SilenceThreshold, int marginMs = SilenceMarginMs);

// A file name for a colour's recording that can be no path: the word in lower case, without
// separators, control characters or characters Windows refuses ("Verde" -> "verde.wav"), and
// " (2)", " (3)"... when folder already holds that name.
QString recordingFileName(const QString &word, const QString &folder);

struct SavedRecording {
    QString name;    // the bare name to store; empty when nothing was saved
    QString problem; // why nothing was saved, for the user
};

// Saves the sound as a 16-bit mono wav named after word in userRecordingsFolder(), never over
// another file, written whole or not at all.
SavedRecording saveRecording(const PcmSound &sound, const QString &word);
