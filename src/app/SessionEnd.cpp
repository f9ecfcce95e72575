#include "SessionEnd.h"

#include "ExitSequence.h"
#include "Screens.h"
#include "state/EndSavers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

bool ending = false;

void endOnce()
{
    if (ending)
        return;
    ending = true;
    saveAtSessionEnd(); // the child's work first: it must not wait on the settings' message
    runExitCommand();   // ends the process; returns only where a test keeps it
}

class EndWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            endOnce();
            return true;
        }
        // Only the window system's close: the program's own close() calls stay as they are.
        if (event->type() == QEvent::Close && event->spontaneous() && watched && watched == chooserScreen()) {
            event->ignore(); // the chooser stays up while the settings are saved
            endOnce();
            return true;
        }
        return false;
    }
};

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: one byte into the pipe, read by the event loop.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void watchSignals(QObject *parent)
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char bytes[64];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        endOnce();
    });
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction before = {};
        if (::sigaction(number, &action, &before) == 0 && before.sa_handler == SIG_IGN)
            ::sigaction(number, &before, nullptr); // started with nohup: it stays ignored
    }
}
#endif

} // namespace

void endThroughTheExitCommand(QApplication &app)
{
    auto *watcher = new EndWatcher(&app);
    app.installEventFilter(watcher);
#ifdef Q_OS_UNIX
    watchSignals(watcher);
#endif
    QObject::connect(&app, &QCoreApplication::aboutToQuit, watcher, [] { saveAtSessionEnd(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, watcher, [](QSessionManager &manager) {
        if (ending)
            return;
        saveAtSessionEnd();
        const QStringList failed = saveSettings();
        // Asking to interact keeps the session waiting: only when there is something to say.
        if (!failed.isEmpty() && manager.allowsInteraction()) {
            tellSettingsNotSaved(nullptr, failed);
            manager.release();
        }
    });
}

void resetEndForTests() { ending = false; }
