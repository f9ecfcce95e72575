#pragma once
// Reading and writing wav files: what the sound player needs to keep a sound ready in memory.

#include <QByteArray>
#include <optional>

// A sound ready for the audio device: interleaved signed 16-bit samples.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples; // little-endian int16, channels interleaved

    qint64 frameCount() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
    qint64 durationMs() const { return sampleRate > 0 ? frameCount() * 1000 / sampleRate : 0; }
};

// Larger files are refused: a recorded word is a few seconds, and memory must stay bounded.
constexpr qint64 MaxWavFileBytes = 32 * 1024 * 1024;

// Decodes uncompressed PCM (8, 16, 24 or 32 bit integer, 32-bit float; plain or extensible
// header) into 16-bit samples. Anything else, or a damaged file, gives nothing.
std::optional<PcmSound> decodeWav(const QByteArray &file);

// A 16-bit PCM wav file holding the sound.
QByteArray encodeWav(const PcmSound &sound);
