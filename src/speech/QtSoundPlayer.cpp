#include "QtSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>

namespace {
// Past this much decoded audio the cache starts afresh; the two effects and 21 words fit easily.
constexpr qint64 MaxCachedBytes = 64 * 1024 * 1024;
} // namespace

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() { stopCurrent(); }

const PcmSound *QtSoundPlayer::decoded(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxWavFileBytes)
        return nullptr;
    auto it = cache_.find(path);
    if (it != cache_.end() && it->modified == info.lastModified() && it->size == info.size())
        return &it->sound;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    std::optional<PcmSound> sound = decodeWav(file.readAll());
    if (!sound)
        return nullptr;
    if (it != cache_.end()) {
        cachedBytes_ -= it->sound.samples.size();
        cache_.erase(it);
    }
    if (cachedBytes_ + sound->samples.size() > MaxCachedBytes) {
        cache_.clear(); // a sound still playing keeps its own shared copy of the samples
        cachedBytes_ = 0;
    }
    cachedBytes_ += sound->samples.size();
    return &cache_.insert(path, Entry{info.lastModified(), info.size(), std::move(*sound)})->sound;
}

bool QtSoundPlayer::preload(const QString &path) { return decoded(path) != nullptr; }

QAudioSink *QtSoundPlayer::sinkFor(const PcmSound &sound)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr; // no audio device: the program goes on in silence
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // The sink is kept between sounds of the same format and device: making one costs more
    // than a beep may wait.
    if (!sink_ || format != sinkFormat_ || device != sinkDevice_) {
        sink_ = std::make_unique<QAudioSink>(device, format);
        sinkFormat_ = format;
        sinkDevice_ = device;
    }
    return sink_.get();
}

void QtSoundPlayer::play(const QString &path)
{
    stopCurrent();
    const PcmSound *sound = decoded(path);
    if (!sound) {
        alert();
        return;
    }
    QAudioSink *sink = sinkFor(*sound);
    if (!sink)
        return;
    startSink(sink, sound->samples, sound->durationMs());
}

void QtSoundPlayer::startSink(QAudioSink *sink, const QByteArray &samples, qint64 durationMs)
{
    buffer_.close();
    buffer_.setData(samples);
    buffer_.open(QIODevice::ReadOnly);
    durationMs_ = durationMs;
    started_.start();
    sink->start(&buffer_);
}

void QtSoundPlayer::prepare(const QString &path)
{
    const PcmSound *sound = decoded(path);
    if (!sound || isPlaying())
        return;
    // The audio system's first stream is the slow one: open it now with a moment of silence.
    if (QAudioSink *sink = sinkFor(*sound))
        startSink(sink, QByteArray(sound->sampleRate / 100 * sound->channels * 2, '\0'), 10);
}

bool QtSoundPlayer::isPlaying() const
{
    // The device's own latency is allowed for on top of the sound's length.
    constexpr qint64 LatencyMs = 500;
    return sink_ && sink_->state() == QAudio::ActiveState && started_.isValid()
        && started_.elapsed() < durationMs_ + LatencyMs;
}

void QtSoundPlayer::stopCurrent()
{
    if (sink_)
        sink_->stop();
    buffer_.close();
}

namespace {
void (*systemAlert)() = nullptr;
} // namespace

void setSystemAlert(void (*alert)()) { systemAlert = alert; }

void QtSoundPlayer::alert()
{
    if (systemAlert)
        systemAlert();
}
