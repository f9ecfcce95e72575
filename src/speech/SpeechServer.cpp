/*
 * Finds and ends the speech-dispatcher server through the runtime folder its client library uses.
 * speechServerAnswers tries the server's socket, and speechServerPid reads its pid file.
 * endSpeechServer acts only on a pid that /proc shows as a live speech-dispatcher: it sends
 * SIGTERM, waits briefly, and sends SIGKILL only if the same server is still there. Outside Unix,
 * the socket test says false and ending does nothing.
 */
#include "SpeechServer.h"

#include <QDir>
#include <QFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

bool isSpeechServer(qint64 pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // Checking the command line keeps a pid that has since been reused by another program from
    // being signalled.
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("speech-dispatcher");
}

// Gone, or a zombie nobody reaps: either way it no longer serves.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The name in parentheses may itself hold ")" or spaces, so the state letter is found two
    // places after the last ")". For example, "812 (speech-dispatcher) Z ..." gives "Z".
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

} // namespace

QString speechServerFolder()
{
    // The client library uses glib's runtime folder: XDG_RUNTIME_DIR, else the cache folder.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache"));
    return base + QStringLiteral("/speech-dispatcher");
}

bool speechServerAnswers()
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(speechServerFolder() + QStringLiteral("/speechd.sock"));
    sockaddr_un address{};
    // The path needs room for its terminating zero, which the zero-initialised address supplies.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect only shows that something listens on the socket; no message is
    // exchanged.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
#else
    return false;
#endif
}

qint64 speechServerPid()
{
    QFile file(speechServerFolder() + QStringLiteral("/pid/speech-dispatcher.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    // Pids 0 and 1 are refused: kill(0) would signal this process's own group, and 1 is the
    // system's init.
    return ok && pid > 1 ? pid : 0;
}

void endSpeechServer(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 1 || hasEnded(pid) || !isSpeechServer(pid))
        return;
    ::kill(pid_t(pid), SIGTERM);
    // The wait lasts at most 10 rounds of 30 ms, about 300 ms, before the forced end.
    for (int i = 0; i < 10 && !hasEnded(pid); ++i)
        QThread::msleep(30);
    // The identity is checked again so that a pid freed and reused during the wait is not killed.
    if (!hasEnded(pid) && isSpeechServer(pid))
        ::kill(pid_t(pid), SIGKILL); // stuck in its own shutdown
#else
    Q_UNUSED(pid);
#endif
}
