#pragma once
// Watching the real program run in a QProcess without disturbing it: whether it holds its
// single-copy lock yet, and whether it catches a signal yet (its handlers are set up).

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>

// Waits up to 30 s, while the program runs, for it to hold the lock, looked at without taking
// it: a probe holding it at the wrong moment would make the program believe another copy runs.
inline bool waitUntilHoldingLock(const QProcess &program, const QString &lock)
{
    for (int i = 0; i < 600 && program.state() != QProcess::NotRunning; ++i) {
        QTest::qWait(50);
        qint64 pid = 0;
        QString host, app;
        if (QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == program.processId())
            return true;
    }
    return false;
}

// Whether the process catches the signal now (Linux lists caught signals in its status).
inline bool catchesSignal(const QProcess &program, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1) != 0;
    return false;
}
