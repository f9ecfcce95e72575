#pragma once
// Plays wav files through Qt Multimedia: one sound at a time, each request replacing the last.

#include "SoundPlayer.h"
#include "WavFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <memory>

class QAudioSink;

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void play(const QString &path) override;
    void prepare(const QString &path) override;

    // Decodes the file into the cache now; false when it cannot be played.
    bool preload(const QString &path);
    // Whether a sound is being sent to the audio device.
    bool isPlaying() const override;
    int cachedSounds() const { return int(cache_.size()); }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        PcmSound sound;
    };
    const PcmSound *decoded(const QString &path);
    void stopCurrent();
    QAudioSink *sinkFor(const PcmSound &sound);
    void alert();
    void startSink(QAudioSink *sink, const QByteArray &samples, qint64 durationMs);

    // Files are decoded once and kept while they stay unchanged on disk.
    QHash<QString, Entry> cache_;
    qint64 cachedBytes_ = 0;
    std::unique_ptr<QAudioSink> sink_;
    QAudioFormat sinkFormat_;
    QAudioDevice sinkDevice_;
    QBuffer buffer_;
    // When the sound sent last started and how long it lasts: a sink that never reports the
    // end (seen with PulseAudio) is not taken as playing for ever.
    QElapsedTimer started_;
    qint64 durationMs_ = 0;
};
