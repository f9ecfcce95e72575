/*
 * Implements the profile lock, a three-line file in the profile folder naming host, process and
 * UTC time. takeProfileLock reads it, judges a foreign holder with whyDead, writes its own and
 * reads it back to see who won. refreshProfileLock and profileHeartbeat rewrite it while the
 * profile is in use, and releaseProfileLock removes it only while it is still ours. Machine facts
 * come through the LockSystem seam, real or test. The read-only flag and the one-shot notice live
 * in a function-local static shared by these calls.
 */
#include "state/ProfileLock.h"

#include "state/FileAccess.h"
#include "state/Profiles.h"
#include "state/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtDebug>

#include <limits>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

constexpr qint64 MaxLockBytes = 4096;

class RealLockSystem final : public LockSystem {
public:
    QString hostName() override { return QSysInfo::machineHostName(); }
    qint64 processId() override { return QCoreApplication::applicationPid(); }
    bool processAlive(qint64 process) override
    {
#ifdef Q_OS_UNIX
        if (process <= 0 || process > std::numeric_limits<pid_t>::max())
            return false;
        // Signal 0 only probes. EPERM means the process exists but belongs to another user, so it
        // still counts as alive.
        return ::kill(pid_t(process), 0) == 0 || errno == EPERM;
#else
        Q_UNUSED(process);
        return true; // unknown: only the heartbeat's age frees it
#endif
    }
    QDateTime now() override { return QDateTime::currentDateTimeUtc(); }
};

QString lockPath(const QString &folder) { return QDir(folder).filePath(ProfileLockFileName); }

std::optional<LockHolder> readLock(const QString &folder, bool *exists)
{
    const QFileInfo info(lockPath(folder));
    *exists = info.exists() || info.isSymLink();
    if (!*exists)
        return std::nullopt;
    const auto bytes = readRegularFile(lockPath(folder), MaxLockBytes);
    // Unreadable or malformed content gives nothing while *exists stays true; callers use that
    // pair to tell garbage from absence.
    return bytes ? parseLockFile(*bytes) : std::nullopt;
}

LockHolder ourHolder(LockSystem &system)
{
    // The time is taken at each call, so every write carries a fresh heartbeat.
    return {system.hostName(), system.processId(), system.now().toUTC()};
}

bool isOurs(const LockHolder &holder, LockSystem &system)
{
    // Same host and same process: a lock left by this very run counts as ours and is simply
    // rewritten.
    return holder.host == system.hostName() && holder.process == system.processId();
}

// Why a lock that is not ours may be taken over; empty while it is alive.
QString whyDead(const LockHolder &holder, LockSystem &system)
{
    // Example: written at 10:00:00 and read at 10:02:01 gives 121 s, past StaleAfter's 120, so the
    // lock is dead. Read at 10:01:59, it is still alive.
    const qint64 age = holder.time.secsTo(system.now());
    if (age > StaleAfter.count())
        return QStringLiteral("no heartbeat for %1 s").arg(age);
    if (-age > StaleAfter.count())
        return QStringLiteral("its time is %1 s in the future").arg(-age);
    // A process number only means something on the host that wrote it, so locks from other hosts
    // die by age alone.
    if (holder.host == system.hostName() && !system.processAlive(holder.process))
        return QStringLiteral("its process %1 has ended").arg(holder.process);
    return {};
}

struct InUse {
    bool readOnly = false;
    QString notice;
};
InUse &inUseState()
{
    static InUse state;
    return state;
}

} // namespace

QByteArray lockFileBytes(const LockHolder &holder)
{
    return "Computer=" + holder.host.toUtf8() + '\n' + "Processo=" + QByteArray::number(holder.process) + '\n'
        + "Ora=" + holder.time.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
}

std::optional<LockHolder> parseLockFile(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt; // cut short
    // After the final newline is removed, exactly three lines must remain. The prefixes are 9, 9
    // and 4 bytes long, which gives the mid offsets below.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() != 3 || !lines[0].startsWith("Computer=") || !lines[1].startsWith("Processo=")
        || !lines[2].startsWith("Ora="))
        return std::nullopt;
    LockHolder holder;
    holder.host = QString::fromUtf8(lines[0].mid(9));
    bool ok = false;
    holder.process = lines[1].mid(9).toLongLong(&ok);
    holder.time = QDateTime::fromString(QString::fromLatin1(lines[2].mid(4)), Qt::ISODate);
    // A zero or negative process, an empty host or a time that is not ISO 8601 makes the whole
    // file invalid.
    if (holder.host.isEmpty() || !ok || holder.process <= 0 || !holder.time.isValid())
        return std::nullopt;
    holder.time = holder.time.toUTC();
    return holder;
}

LockSystem &lockSystem() { return LockSystemSeam::get<RealLockSystem>(); }

LockState takeProfileLock(const QString &folder, LockHolder *holderOut)
{
    LockSystem &system = lockSystem();
    bool exists = false;
    // Our own lock, no lock at all and a dead foreign lock all fall through to writing ours.
    if (const auto holder = readLock(folder, &exists); holder && !isOurs(*holder, system)) {
        const QString why = whyDead(*holder, system);
        if (why.isEmpty()) {
            if (holderOut)
                *holderOut = *holder;
            return LockState::ReadOnly;
        }
        qWarning().noquote() << "Profile lock" << lockPath(folder) << "of" << holder->host << holder->process
                             << "taken over:" << why;
    } else if (exists && !holder) {
        qWarning().noquote() << "Profile lock" << lockPath(folder) << "is not a lock: taken over";
    }
    const LockHolder ours = ourHolder(system);
    // A failed write is only logged; the read-back below decides.
    if (const SaveResult written = writeWholeFile(lockPath(folder), lockFileBytes(ours)); !written.ok)
        qWarning().noquote() << "Profile lock could not be written:" << written.error;
    // Two programs may have written at once: the one whose lock is there holds it.
    const auto now = readLock(folder, &exists);
    // If no readable lock is found afterwards, this still counts as Held.
    if (now && !isOurs(*now, system)) {
        if (holderOut)
            *holderOut = *now;
        return LockState::ReadOnly;
    }
    if (holderOut)
        *holderOut = ours;
    return LockState::Held;
}

bool refreshProfileLock(const QString &folder)
{
    LockSystem &system = lockSystem();
    bool exists = false;
    const auto holder = readLock(folder, &exists);
    // Unreadable content is not taken as another owner, so it is overwritten too.
    if (holder && !isOurs(*holder, system))
        return false;
    // Ours, or gone (a helper cleaned up): written again.
    const SaveResult written = writeWholeFile(lockPath(folder), lockFileBytes(ourHolder(system)));
    if (!written.ok)
        qWarning().noquote() << "Profile lock could not be refreshed:" << written.error;
    // True even when the write failed; the failure is only logged, and the next heartbeat writes
    // again.
    return true;
}

void releaseProfileLock(const QString &folder)
{
    bool exists = false;
    // A foreign or unreadable lock is left in place.
    if (const auto holder = readLock(folder, &exists); holder && isOurs(*holder, lockSystem()))
        QFile::remove(lockPath(folder));
}

bool profileIsReadOnly() { return inUseState().readOnly; }

void setProfileReadOnly(bool readOnly, const QString &otherHost)
{
    inUseState().readOnly = readOnly;
    // The notice waits until takeProfileNotice fetches it; turning read-only off clears it.
    inUseState().notice =
        readOnly ? QStringLiteral("Profilo già in uso su %1: le modifiche non saranno salvate").arg(otherHost) : QString();
}

// Returns the notice and empties it, so it is shown once.
QString takeProfileNotice() { return std::exchange(inUseState().notice, QString()); }

void profileHeartbeat()
{
    const auto profile = currentProfile();
    // A read-only copy never writes the lock, so its heartbeat cannot take one over.
    if (!profile || profileIsReadOnly())
        return;
    if (!refreshProfileLock(profilePath(*profile))) {
        bool exists = false;
        // Read again only to name the new holder's host in the notice.
        const auto holder = readLock(profilePath(*profile), &exists);
        qWarning().noquote() << "Profile lock of" << profilePath(*profile) << "taken over by another program:"
                             << "from now on nothing is saved";
        setProfileReadOnly(true, holder ? holder->host : QString());
    }
}
