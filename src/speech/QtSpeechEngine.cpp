#include "QtSpeechEngine.h"

#include "SpeechServer.h"
#include "state/ExitReleases.h"

#include <QCoreApplication>
#include <QTextToSpeech>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <utility>

namespace {
// The system's speech service, through Qt's plugin for it.
QString systemSpeechEngine()
{
#ifdef Q_OS_WIN
    return QStringLiteral("sapi");
#else
    return QStringLiteral("speechd");
#endif
}
} // namespace

double rateForSpeed(int speed)
{
    constexpr int Slowest = 70, Normal = 135, Fastest = 200;
    static_assert(Normal - Slowest == Fastest - Normal, "one slope on both sides of normal");
    return double(std::clamp(speed, Slowest, Fastest) - Normal) / double(Fastest - Normal);
}

QList<VoiceEntry> offeredVoices(const QList<VoiceEntry> &engineVoices)
{
    QList<VoiceEntry> italian, others;
    for (const VoiceEntry &v : engineVoices) {
        if (v.locale.language() == QLocale::Italian)
            italian.append(v);
        else if (!v.name.contains(u'+'))
            others.append(v);
    }
    // Qt hands the voices over in no lasting order; sorted by name, a stored voice number
    // names the same voice from one run to the next.
    const auto byName = [](const VoiceEntry &a, const VoiceEntry &b) { return a.name < b.name; };
    std::stable_sort(italian.begin(), italian.end(), byName);
    std::stable_sort(others.begin(), others.end(), byName);
    return italian + others;
}

// Owns the Qt engine on the speech thread; every slot runs there.
class QtSpeechEngine::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void connectEngine()
    {
        // A server named by SPEECHD_ADDRESS is the user's own: never ours to end.
        const bool startsHere = qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS") && !speechServerAnswers();
        // Blocks this thread only: speech-dispatcher may be started now, or hang.
        auto *tts = new QTextToSpeech(systemSpeechEngine(), this);
        QList<VoiceEntry> all;
        if (tts->state() == QTextToSpeech::Error) {
            delete tts;
        } else {
            tts_ = tts;
            const QLocale initial = tts_->locale();
            for (const QLocale &locale : tts_->availableLocales()) {
                tts_->setLocale(locale);
                for (const QVoice &voice : tts_->availableVoices()) {
                    all.append({voice.name(), locale, int(engineVoices_.size())});
                    engineVoices_.append(voice);
                }
            }
            tts_->setLocale(initial);
            connect(tts_, &QTextToSpeech::stateChanged, this,
                    [this](QTextToSpeech::State state) { shared_->speaking = state == QTextToSpeech::Speaking; });
        }
        offered_ = offeredVoices(all);
        if (tts_ && startsHere) {
            const std::lock_guard lock(shared_->mutex);
            shared_->startedServer = speechServerPid();
        }
        if (offered_.isEmpty()) // the program stays silent: say why, once, for whoever looks
            qWarning("Tingolo: no voice: the speech server (speech-dispatcher) gave none or could not be reached");
        const std::lock_guard lock(shared_->mutex);
        shared_->voices = offered_;
        shared_->finished = true;
        shared_->changed.notify_all();
    }

    void say(const QString &text)
    {
        if (tts_ && !offered_.isEmpty())
            tts_->say(text);
    }
    void stop()
    {
        if (tts_)
            tts_->stop();
    }
    void setVoice(int number)
    {
        if (!tts_ || number < 1 || number > offered_.size())
            return;
        const VoiceEntry &entry = offered_.at(number - 1);
        tts_->setLocale(entry.locale);
        tts_->setVoice(engineVoices_.at(entry.engineIndex));
    }
    void setRate(double rate)
    {
        if (tts_)
            tts_->setRate(rate);
    }

private:
    std::shared_ptr<Shared> shared_;
    QTextToSpeech *tts_ = nullptr;
    QList<QVoice> engineVoices_;
    QList<VoiceEntry> offered_;
};

QtSpeechEngine::QtSpeechEngine() = default;

QtSpeechEngine::~QtSpeechEngine()
{
    if (!thread_)
        return;
    thread_->quit();
    // A thread stuck inside the engine's client library is left behind, not waited for.
    if (thread_->wait(1000))
        delete thread_;
}

void QtSpeechEngine::endServerWeStarted(Shared &shared)
{
    qint64 pid = 0;
    {
        const std::lock_guard lock(shared.mutex);
        pid = std::exchange(shared.startedServer, 0);
    }
    endSpeechServer(pid);
}

void QtSpeechEngine::start()
{
    if (thread_)
        return;
    // The exit command ends the process at once; the window system's way ends the event loop.
    addExitRelease([shared = shared_] { endServerWeStarted(*shared); });
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [shared = shared_] { endServerWeStarted(*shared); });
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("speech"));
    worker_ = new Worker(shared_);
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->connectEngine(); }, Qt::QueuedConnection);
}

void QtSpeechEngine::say(const QString &text)
{
    start();
    QMetaObject::invokeMethod(worker_, [w = worker_, text] { w->say(text); }, Qt::QueuedConnection);
}

void QtSpeechEngine::stop()
{
    start();
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->stop(); }, Qt::QueuedConnection);
}

const QList<VoiceEntry> *QtSpeechEngine::voicesWhenReady()
{
    start();
    std::unique_lock lock(shared_->mutex);
    if (!shared_->finished && !gaveUpWaiting_) {
        if (!shared_->changed.wait_for(lock, std::chrono::milliseconds(VoiceListWaitMs),
                                       [this] { return shared_->finished; }))
            gaveUpWaiting_ = true; // an engine that does not answer is not waited for again
    }
    // The list is written once, before finished is set, and never changed after.
    return shared_->finished ? &shared_->voices : nullptr;
}

int QtSpeechEngine::voiceCount()
{
    const QList<VoiceEntry> *voices = voicesWhenReady();
    return voices ? int(voices->size()) : 0;
}

QString QtSpeechEngine::voiceName(int number)
{
    const QList<VoiceEntry> *voices = voicesWhenReady();
    if (!voices || number < 1 || number > voices->size())
        return {};
    return voices->at(number - 1).name;
}

bool QtSpeechEngine::isSpeaking()
{
    if (!thread_)
        return false;
    {
        // Still connecting (or hanging there), or no voice: nothing will be heard, never wait.
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->finished || shared_->voices.isEmpty())
            return false;
    }
    return shared_->speaking;
}

bool QtSpeechEngine::setVoice(int number)
{
    start();
    {
        // Before the engine has answered the choice is handed over unchecked, so that the
        // colouring screen never waits for it; the voice panel asks only after listing the voices.
        const std::lock_guard lock(shared_->mutex);
        if (shared_->finished && (number < 1 || number > shared_->voices.size()))
            return false;
    }
    QMetaObject::invokeMethod(worker_, [w = worker_, number] { w->setVoice(number); }, Qt::QueuedConnection);
    return true;
}

void QtSpeechEngine::setSpeed(int speed)
{
    start();
    const double rate = rateForSpeed(speed);
    QMetaObject::invokeMethod(worker_, [w = worker_, rate] { w->setRate(rate); }, Qt::QueuedConnection);
}
