#include "Attendi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace {
std::function<void(double)> &testWait()
{
    static std::function<void(double)> wait;
    return wait;
}
} // namespace

void setAttendiForTests(std::function<void(double)> wait) { testWait() = std::move(wait); }

void Attendi(double seconds)
{
    if (testWait()) {
        testWait()(seconds);
        return;
    }
    if (!(seconds > 0))
        return;
    // A monotonic deadline: the wait ends after `seconds` whatever the wall clock does.
    QDeadlineTimer deadline(std::chrono::milliseconds(std::llround(seconds * 1000.0)), Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A handler run inside the wait may itself start a nested loop; keep going until the deadline.
    while (!deadline.hasExpired()) {
        timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
        loop.exec(QEventLoop::AllEvents);
    }
}
