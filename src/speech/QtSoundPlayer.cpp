#include "QtSoundPlayer.h"

#include <QApplication>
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

void QtSoundPlayer::play(const QString &path)
{
    stopCurrent();
    const PcmSound *sound = decoded(path);
    if (!sound) {
        alert();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // no audio device: the program goes on in silence

    QAudioFormat format;
    format.setSampleRate(sound->sampleRate);
    format.setChannelCount(sound->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // The sink is kept between sounds of the same format and device: making one costs more than a beep may wait.
    if (!sink_ || format != sinkFormat_ || device != sinkDevice_) {
        sink_ = std::make_unique<QAudioSink>(device, format);
        sinkFormat_ = format;
        sinkDevice_ = device;
    }
    buffer_.setData(sound->samples);
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
}

bool QtSoundPlayer::isPlaying() const { return sink_ && sink_->state() == QAudio::ActiveState; }

void QtSoundPlayer::stopCurrent()
{
    if (sink_)
        sink_->stop();
    buffer_.close();
}

void QtSoundPlayer::alert()
{
    // The system's alert sound needs a widget application; elsewhere a failed sound is silent.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}
