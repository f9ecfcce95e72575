/*
 * Turns SIGTERM and SIGHUP into work for the event loop. The signal handler only writes the
 * signal's number into a pipe. A QSocketNotifier on the pipe's read end calls signalArrived, which
 * runs the session-end savers and then either the test hook or the signal's own end of the
 * process. aboutToQuit runs the same savers.
 */
#include "EndSignals.h"

#include "state/SessionEnd.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::function<void(int)> &endAfterSignal()
{
    static std::function<void(int)> end;
    return end;
}

#ifdef Q_OS_UNIX
// The handler only writes the signal's number here; the event loop does the rest.
int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void signalArrived()
{
    char byte = 0;
    if (::read(signalPipe[0], &byte, 1) != 1)
        return;
    const int number = byte;
    saveAtSessionEnd();
    if (endAfterSignal()) {
        endAfterSignal()(number);
        return;
    }
    // SIG_DFL is restored before raise, so the process ends the way the signal normally ends it
    // instead of entering onSignal again.
    std::signal(number, SIG_DFL);
    std::raise(number);
}
#endif

} // namespace

void setEndAfterSignalForTests(std::function<void(int)> end) { endAfterSignal() = std::move(end); }

void watchEndSignals()
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { saveAtSessionEnd(); });
#ifdef Q_OS_UNIX
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { signalArrived(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
}
