/*
 * Converts between wav files and PcmSound. decodeWav checks the RIFF/WAVE header, walks the chunks
 * to a 'fmt ' chunk and then a 'data' chunk, validates the format with readFormat, and turns each
 * sample into signed 16-bit through sampleAt. encodeWav puts the fixed 44-byte header of 16-bit
 * PCM in front of the samples. The fmt chunk must come before the data chunk, since the walk stops
 * at the first data chunk.
 */
#include "WavFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

struct Format {
    quint16 tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

std::optional<Format> readFormat(const char *p, quint32 size)
{
    if (size < 16)
        return std::nullopt;
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    f.sampleRate = int(u32(p + 4));
    f.blockAlign = u16(p + 12);
    f.bitsPerSample = u16(p + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format GUID.
    if (f.tag == FormatExtensible) {
        if (size < 40)
            return std::nullopt;
        f.tag = u16(p + 24);
    }
    const bool known = (f.tag == FormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16
                                               || f.bitsPerSample == 24 || f.bitsPerSample == 32))
                       || (f.tag == FormatFloat && f.bitsPerSample == 32);
    // Rejects any layout sampleAt cannot read: blockAlign must be exactly one sample per channel,
    // e.g. stereo 24-bit needs 6.
    if (!known || f.channels < 1 || f.channels > 8 || f.sampleRate < 1000 || f.sampleRate > 384000
        || f.blockAlign != f.channels * f.bitsPerSample / 8)
        return std::nullopt;
    return f;
}

qint16 sampleAt(const char *p, const Format &f)
{
    switch (f.bitsPerSample) {
    // 8-bit wav is unsigned around 128: 0 gives -32768, 128 gives 0, 255 gives 32512.
    case 8: return qint16((int(quint8(*p)) - 128) * 256);
    case 16: return qFromLittleEndian<qint16>(p);
    // Skips the low byte and keeps the middle and high bytes, the top 16 bits of the 24-bit
    // sample.
    case 24: return qint16(qFromLittleEndian<quint16>(p + 1));
    default:
        if (f.tag == FormatFloat) {
            float v;
            std::memcpy(&v, p, 4); // wav floats are little-endian, as is every platform we build for
            if (!std::isfinite(v))
                return 0;
            // Out-of-range floats are clamped first, so 1.5 gives 32767 and -1.0 gives -32767.
            return qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
        return qint16(qFromLittleEndian<qint32>(p) >> 16);
    }
}

} // namespace

std::optional<PcmSound> decodeWav(const QByteArray &file)
{
    if (file.size() < 12 || file.size() > MaxWavFileBytes)
        return std::nullopt;
    const char *d = file.constData();
    if (std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;

    // Walk the chunks; sizes come from the file, so every step is checked against its end.
    std::optional<Format> format;
    const char *data = nullptr;
    qint64 dataSize = 0;
    qint64 pos = 12;
    const qint64 end = file.size();
    while (pos + 8 <= end) {
        const char *chunk = d + pos;
        const qint64 size = u32(chunk + 4);
        // The bytes actually present after the chunk header; less than size only when the file
        // ends inside the chunk.
        const qint64 available = std::min<qint64>(size, end - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < size)
                return std::nullopt;
            format = readFormat(chunk + 8, quint32(size));
            if (!format)
                return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk cut short (a recording stopped early) still plays what is there.
            data = chunk + 8;
            dataSize = available;
            break;
        }
        // Chunks are padded to an even length; a size pointing past the end just ends the loop.
        pos += 8 + size + (size & 1);
    }
    if (!format || !data)
        return std::nullopt;

    // Whole frames only: 1001 bytes of 24-bit mono give 333 frames, and the last two bytes are
    // dropped.
    const qint64 frames = dataSize / format->blockAlign;
    if (frames == 0)
        return std::nullopt;
    PcmSound sound;
    sound.sampleRate = format->sampleRate;
    sound.channels = format->channels;
    sound.samples.resize(frames * format->channels * 2);
    char *out = sound.samples.data();
    const int bytes = format->bitsPerSample / 8;
    // Samples are interleaved, so frames times channels values are read, each `bytes` wide, and
    // written two bytes apiece.
    for (qint64 i = 0; i < frames * format->channels; ++i)
        qToLittleEndian<qint16>(sampleAt(data + i * bytes, *format), out + 2 * i);
    return sound;
}

QByteArray encodeWav(const PcmSound &sound)
{
    const quint32 dataSize = quint32(sound.samples.size());
    QByteArray file(44, '\0');
    char *h = file.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own eight bytes: the 36 remaining header bytes
    // plus the data.
    qToLittleEndian<quint32>(36 + dataSize, h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(FormatPcm, h + 20);
    qToLittleEndian<quint16>(quint16(sound.channels), h + 22);
    qToLittleEndian<quint32>(quint32(sound.sampleRate), h + 24);
    // Byte rate and block align follow from 16-bit samples: 22050 Hz mono gives 44100 bytes a
    // second and 2 bytes a frame.
    qToLittleEndian<quint32>(quint32(sound.sampleRate * sound.channels * 2), h + 28);
    qToLittleEndian<quint16>(quint16(sound.channels * 2), h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, h + 40);
    file.append(sound.samples);
    return file;
}
