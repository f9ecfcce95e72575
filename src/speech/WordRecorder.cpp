#include "WordRecorder.h"

#include "RecordedTake.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

// Plenty for a spoken word, and a small file.
constexpr int PreferredRate = 22050;

QAudioFormat formatFor(const QAudioDevice &device)
{
    QAudioFormat format;
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(PreferredRate);
    if (!device.isFormatSupported(format))
        format.setSampleRate(device.preferredFormat().sampleRate());
    return device.isFormatSupported(format) ? format : QAudioFormat();
}

const QString NoMicrophone = QStringLiteral("Non trovo un microfono: collegane uno, controlla che sia acceso e riprova.");
const QString Refused = QStringLiteral(
    "Il sistema non mi lascia registrare dal microfono: controlla che non sia spento o usato da un altro programma, "
    "poi riprova.");
const QString OnlySilence = QStringLiteral(
    "Il microfono non ha sentito nessuna parola: controlla che sia acceso, parla più vicino e riprova.");

} // namespace

WordRecorder::WordRecorder(QObject *parent)
    : QObject(parent)
{
    limit_.setSingleShot(true);
    // The take ends when MaxRecordingMs of sound has come; the audio server starts sending late,
    // so the clock only ends a take whose device stopped sending.
    limit_.setInterval(MaxRecordingMs + 2000);
    connect(&limit_, &QTimer::timeout, this, &WordRecorder::stop);
}

WordRecorder::~WordRecorder()
{
    if (source_) {
        source_->disconnect(this);
        source_->stop();
    }
}

void WordRecorder::start() { start(QMediaDevices::defaultAudioInput()); }

void WordRecorder::start(const QAudioDevice &device)
{
    if (source_)
        return;
    take_ = PcmSound{};
    if (device.isNull()) {
        emit failed(NoMicrophone);
        return;
    }
    const QAudioFormat format = formatFor(device);
    if (!format.isValid()) {
        emit failed(Refused);
        return;
    }
    take_.sampleRate = format.sampleRate();
    take_.channels = 1;
    maxBytes_ = qint64(format.sampleRate()) * 2 * MaxRecordingMs / 1000;
    source_ = std::make_unique<QAudioSource>(device, format);
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        end(Refused);
        return;
    }
    connect(input_, &QIODevice::readyRead, this, &WordRecorder::readAvailable);
    connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        // A device unplugged or taken away while recording.
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError)
            end(Refused);
    });
    limit_.start();
}

void WordRecorder::readAvailable()
{
    collect();
    if (source_ && take_.samples.size() >= maxBytes_)
        stop();
}

void WordRecorder::collect()
{
    if (!input_)
        return;
    const QByteArray chunk = input_->readAll();
    const qint64 room = maxBytes_ - take_.samples.size();
    take_.samples.append(chunk.left(qMax<qint64>(0, room) & ~qint64(1)));
    if (!chunk.isEmpty())
        emit levelChanged(peakLevel(chunk.constData(), chunk.size()));
}

void WordRecorder::stop()
{
    if (!source_)
        return;
    collect();
    const bool refused = source_->error() != QAudio::NoError && take_.samples.isEmpty();
    end(refused ? Refused : QString());
}

void WordRecorder::end(const QString &problem)
{
    limit_.stop();
    // The source goes first, so nothing it says on stopping comes back here; it is deleted
    // later, since this may run inside its own signal, and a question about the take may wait
    // long.
    QAudioSource *source = source_.release();
    input_ = nullptr;
    source->disconnect(this);
    source->stop();
    source->deleteLater();
    PcmSound take = trimSilence(take_);
    take_ = PcmSound{};
    if (!problem.isEmpty())
        emit failed(problem);
    else if (take.frameCount() == 0)
        emit failed(OnlySilence);
    else
        emit finished(take);
}
