#pragma once
// The speech engine on Qt TextToSpeech with speech-dispatcher ("speechd").
//
// speech-dispatcher is reached through a socket and started on demand, which takes a second or
// two, and its client library waits without a time limit for a server that accepted the
// connection but never answers. So the Qt engine lives on a thread of its own: every request is
// handed over and the caller returns at once; only the voice list waits, and for a bounded time.

#include "SpeechEngine.h"

#include <QLocale>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;

// Speed 135 is the engine's normal rate (0), 70 its slowest (-1) and 200 its fastest (+1),
// linear in between; speeds outside 70..200 are taken as the nearest end.
double rateForSpeed(int speed);

struct VoiceEntry {
    QString name;
    QLocale locale;
    int engineIndex = -1; // position in the engine's own list
};
// The voices as offered to the user: Italian ones first, then the others, each group sorted by
// name (for espeak-ng that is its own order: "Italian", "Italian+Adam", ...).
// espeak-ng offers every language in some 130 variants ("Italian+Marco"); outside Italian only
// the plain voices are kept, so that the list stays one a teacher can read.
QList<VoiceEntry> offeredVoices(const QList<VoiceEntry> &engineVoices);

class QtSpeechEngine final : public SpeechEngine {
public:
    // Waits this long for the engine to answer before the voice list is given as empty.
    static constexpr int VoiceListWaitMs = 4000;

    QtSpeechEngine();
    ~QtSpeechEngine() override;

    void say(const QString &text) override;
    void stop() override;
    int voiceCount() override;
    QString voiceName(int number) override;
    bool setVoice(int number) override;
    void setSpeed(int speed) override;
    bool isSpeaking() override;

    // Begins connecting to the engine in the background; every member calls it.
    void start();

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool finished = false; // connecting ended, well or not
        QList<VoiceEntry> voices;
        qint64 startedServer = 0; // the server our connection started, to end when we end
        // The engine said it is speaking and has not come back to rest yet. Only its own word
        // counts: an engine that takes a text and never starts (no audio) is never waited for.
        std::atomic<bool> speaking = false;
    };
    // Ends the server this engine's connection started, if any; the program calls it as it ends.
    static void endServerWeStarted(Shared &shared);
    void endServerWeStarted() { endServerWeStarted(*shared_); }

private:
    class Worker;
    const QList<VoiceEntry> *voicesWhenReady();
    bool gaveUpWaiting_ = false;

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QThread *thread_ = nullptr;
    Worker *worker_ = nullptr;
};
