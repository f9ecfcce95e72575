#pragma once
// Records a spoken word from a microphone: 16-bit mono, at most MaxRecordingMs, the level given
// as it comes, the silence at both ends cut when it ends. Nothing is written anywhere: the take
// is handed over, and whoever asked decides whether to keep it.

#include "speech/WavFile.h"

#include <QAudioDevice>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSource;
class QIODevice;

constexpr int MaxRecordingMs = 5000;

class WordRecorder : public QObject {
    Q_OBJECT
public:
    explicit WordRecorder(QObject *parent = nullptr);
    ~WordRecorder() override;

    // Records from the system's default microphone.
    void start();
    // Records from device; a null device means there is no microphone. A take that cannot start
    // ends at once with failed().
    void start(const QAudioDevice &device);
    // Ends the take: finished() or failed() follows before this returns. Nothing when idle.
    void stop();
    bool isRecording() const { return source_ != nullptr; }

signals:
    // The loudest sample of the latest stretch, 0..1.
    void levelChanged(double level);
    // A take with something in it, trimmed of silence.
    void finished(const PcmSound &take);
    // Why there is no take, in Italian, for the user.
    void failed(const QString &problem);

private:
    void readAvailable();
    // Takes what the device has sent, up to the limit.
    void collect();
    void end(const QString &problem);

    std::unique_ptr<QAudioSource> source_;
    QIODevice *input_ = nullptr;
    PcmSound take_;
    qint64 maxBytes_ = 0;
    QTimer limit_;
};
