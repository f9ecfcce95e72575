#pragma once
// A profile on a shared home may be opened on two computers at once. The program using a
// profile holds "in-uso.lock" in its folder (computer, process, UTC time, written whole) and
// rewrites it every HeartbeatInterval. Another copy finding a live lock uses the profile
// read-only: it writes neither settings nor kept work. A lock is dead, and taken over, when
// its time is more than StaleAfter old; when it is this computer's and its process is gone;
// when it cannot be read as a lock. A time more than StaleAfter in the future is no heartbeat
// this computer can judge: taken as garbage, so a wrong clock cannot hold a profile for ever.

#include "state/Seam.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

inline constexpr std::chrono::seconds HeartbeatInterval{30};
inline constexpr std::chrono::seconds StaleAfter{120};
inline const QString ProfileLockFileName = QStringLiteral("in-uso.lock");

struct LockHolder {
    QString host;
    qint64 process = 0;
    QDateTime time; // UTC
    bool operator==(const LockHolder &) const = default;
};

QByteArray lockFileBytes(const LockHolder &holder);
// Nothing when the bytes are not a whole lock file.
std::optional<LockHolder> parseLockFile(const QByteArray &bytes);

// What the lock needs from the machine, behind a seam for tests: two "programs" on one
// folder, a clock that moves, processes that die.
class LockSystem {
public:
    virtual ~LockSystem() = default;
    virtual QString hostName() = 0;
    virtual qint64 processId() = 0;
    virtual bool processAlive(qint64 process) = 0;
    virtual QDateTime now() = 0; // UTC
};
using LockSystemSeam = Seam<LockSystem>;
LockSystem &lockSystem();

enum class LockState {
    Held,     // ours: written, and read back as ours
    ReadOnly, // another live program holds it
};

// Takes the lock of the profile folder, or finds it held. `holder` gets who holds it.
LockState takeProfileLock(const QString &folder, LockHolder *holder = nullptr);
// Rewrites our lock with the time now; false when it is no longer ours (another program took
// it over meanwhile), and then it is left alone.
bool refreshProfileLock(const QString &folder);
// Removes the lock when it is still ours.
void releaseProfileLock(const QString &folder);

// The profile in use, through useProfile: whether it is read-only for this program, and the
// message for the helper once.
bool profileIsReadOnly();
void setProfileReadOnly(bool readOnly, const QString &otherHost = {});
QString takeProfileNotice();
// The heartbeat of the profile in use (an app-level timer calls it every HeartbeatInterval).
// A lock lost meanwhile makes the profile read-only from then on.
void profileHeartbeat();
