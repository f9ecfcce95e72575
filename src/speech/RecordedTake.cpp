/*
 * Turns a word recorded as 16-bit little-endian PCM into the file that keeps it. peakLevel and
 * trimSilence read the samples through sampleAt; trimSilence judges each frame by its loudest
 * channel, so a frame counts as sound when any channel rises above the threshold. saveRecording
 * first refuses an empty sound, then makes sure the user's recordings folder exists and picks a
 * free name with recordingFileName, built from safeStem plus a number. It downmixes the sound with
 * mono, encodes it with encodeWav and writes it through QSaveFile.
 */
#include "RecordedTake.h"

#include "RecordedWords.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>

namespace {

// The two bytes are joined low byte first into an unsigned value, then read as signed. For
// example, bytes 0x00 and 0x80 give 0x8000, which is -32768.
int sampleAt(const char *samples, qint64 index)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(samples) + 2 * index;
    return int(qint16(quint16(bytes[0] | (bytes[1] << 8))));
}

// The loudest channel of each frame, since a frame is silent only when all of its channels are.
int frameMagnitude(const PcmSound &sound, qint64 frame)
{
    int loudest = 0;
    for (int c = 0; c < sound.channels; ++c)
        loudest = std::max(loudest, std::abs(sampleAt(sound.samples.constData(), frame * sound.channels + c)));
    return loudest;
}

PcmSound mono(const PcmSound &sound)
{
    if (sound.channels == 1)
        return sound;
    PcmSound out;
    out.sampleRate = sound.sampleRate;
    out.channels = 1;
    const qint64 frames = sound.frameCount();
    out.samples.resize(frames * 2);
    for (qint64 f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < sound.channels; ++c)
            sum += sampleAt(sound.samples.constData(), f * sound.channels + c);
        // The average is an integer division, which truncates toward zero. For example, -3 and 0
        // give -3/2 = -1. An average of 16-bit samples always fits back into 16 bits.
        const auto v = quint16(qint16(sum / sound.channels));
        out.samples[2 * f] = char(v & 0xff);
        out.samples[2 * f + 1] = char(v >> 8);
    }
    return out;
}

// The word is trimmed and lower-cased, then control and format characters and the nine characters
// Windows refuses are dropped. For example, " ..Rosso?. " becomes "..rosso." and then "rosso"
// after the strips below.
QString safeStem(const QString &word)
{
    QString stem;
    for (const QChar c : word.trimmed().toLower()) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        stem.append(c);
    }
    // No hidden file, nothing Windows would strip at the end, and a name of reasonable length.
    while (stem.startsWith(u'.') || stem.startsWith(u' '))
        stem.remove(0, 1);
    // The cut comes before the trailing strip, so a cut that ends on a dot or a space is still
    // cleaned.
    stem = stem.left(60);
    while (stem.endsWith(u'.') || stem.endsWith(u' '))
        stem.chop(1);
    return stem.isEmpty() ? QStringLiteral("registrazione") : stem;
}

} // namespace

double peakLevel(const char *samples, qint64 bytes)
{
    int loudest = 0;
    for (qint64 i = 0; i < bytes / 2; ++i)
        loudest = std::max(loudest, std::abs(sampleAt(samples, i)));
    // The sample -32768 gives 32768, which the min caps at 1.0.
    return std::min(1.0, loudest / 32767.0);
}

double peakLevel(const PcmSound &sound) { return peakLevel(sound.samples.constData(), sound.samples.size()); }

PcmSound trimSilence(const PcmSound &sound, int threshold, int marginMs)
{
    PcmSound out;
    out.sampleRate = sound.sampleRate;
    out.channels = sound.channels;
    const qint64 frames = sound.frameCount();
    qint64 first = 0;
    // When no frame rises above the threshold, the result keeps the rate and channel count but has
    // no samples.
    while (first < frames && frameMagnitude(sound, first) <= threshold)
        ++first;
    if (first == frames)
        return out;
    qint64 last = frames - 1;
    // The scan stops at first, which is already known to be loud, so last is never less than
    // first.
    while (last > first && frameMagnitude(sound, last) <= threshold)
        --last;
    // The margin is counted in frames. For example, 44100 Hz and 120 ms give 5292 frames on each
    // side, clipped to the start and end of the sound.
    const qint64 margin = qint64(sound.sampleRate) * std::max(0, marginMs) / 1000;
    const qint64 from = std::max<qint64>(0, first - margin);
    const qint64 to = std::min(frames, last + 1 + margin);
    const qint64 frameBytes = 2 * sound.channels;
    // Byte offsets are frame numbers times 2 bytes times the channel count.
    out.samples = sound.samples.mid(from * frameBytes, (to - from) * frameBytes);
    return out;
}

QString recordingFileName(const QString &word, const QString &folder)
{
    const QString stem = safeStem(word);
    QString name = stem + QStringLiteral(".wav");
    // The loop tries "verde.wav", then "verde (2).wav", "verde (3).wav" and so on, until no file
    // of that name is in the folder.
    for (int n = 2; QFileInfo::exists(folder + QLatin1Char('/') + name); ++n)
        name = stem + QStringLiteral(" (%1).wav").arg(n);
    return name;
}

SavedRecording saveRecording(const PcmSound &sound, const QString &word)
{
    SavedRecording result;
    if (sound.sampleRate <= 0 || sound.channels <= 0 || sound.frameCount() == 0) {
        result.problem = QStringLiteral("La registrazione è vuota: non l'ho salvata.");
        return result;
    }
    const QString folder = userRecordingsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        result.problem = QStringLiteral("Non riesco a creare la cartella delle registrazioni ") + folder + QStringLiteral(".");
        return result;
    }
    const QString name = recordingFileName(word, folder);
    // The saved file is always mono, whatever the channel count of the recording.
    const QByteArray bytes = encodeWav(mono(sound));
    QSaveFile out(folder + QLatin1Char('/') + name);
    // Commit only runs after open and a full write both succeed. Without the commit, QSaveFile
    // leaves the target untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        result.problem = QStringLiteral("Non riesco a salvare la registrazione in ") + folder + QStringLiteral(".");
        return result;
    }
    result.name = name;
    return result;
}
