// The lock of a profile in use on a shared home: who holds it, when it is taken over, and the
// profile opened read-only while another computer holds it.
#include "state/ProfileLock.h"
#include "state/Profiles.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

// Every fake clock starts at this instant, so lock times compare exactly.
const QDateTime Start = QDateTime(QDate(2026, 3, 2), QTime(8, 30), Qt::UTC);

// One "program": its computer, its process and a clock of its own; processes this computer
// knows alive.
class FakeLockSystem final : public LockSystem {
public:
    // While a LockSystemSeam::Replacement holding it is alive, this answers the host, process and
    // clock queries of the lock code.
    FakeLockSystem(QString host, qint64 process) : host(std::move(host)), process(process) {}
    QString hostName() override { return host; }
    qint64 processId() override { return process; }
    // Its own process is always alive; any other only if a test inserted it into alive.
    bool processAlive(qint64 p) override { return p == process || alive.count(p) > 0; }
    QDateTime now() override { return clock; }

    QString host;
    qint64 process;
    std::set<qint64> alive;
    // Tests advance the clock by hand; it never moves on its own.
    QDateTime clock = Start;
};

// True only if the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, which parseLockFile rejects.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestProfileLock : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString folder() const { return m_dir.filePath(QStringLiteral("profile")); }
    // The lock file sits directly in the profile folder.
    QString lock() const { return folder() + QLatin1Char('/') + ProfileLockFileName; }

private slots:
    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    // The three lines come in fixed order, with the time in UTC ISO form ending in Z. Parsing
    // gives back an equal holder.
    void format()
    {
        const LockHolder holder{QStringLiteral("aula-3.scuola"), 4242, Start};
        const QByteArray bytes = lockFileBytes(holder);
        QCOMPARE(bytes, QByteArray("Computer=aula-3.scuola\nProcesso=4242\nOra=2026-03-02T08:30:00Z\n"));
        QCOMPARE(parseLockFile(bytes), holder);
    }

    // Every row must fail to parse: no trailing newline, empty host, process zero or not a number,
    // an unreadable time, lines out of order, or an extra line.
    void garbage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << QByteArray("Computer=a\nProcesso=1\nOra=2026-03-02T08:30:00Z");
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\0\0\x01", 7);
        QTest::newRow("no host") << QByteArray("Computer=\nProcesso=1\nOra=2026-03-02T08:30:00Z\n");
        QTest::newRow("process not a number") << QByteArray("Computer=a\nProcesso=x1\nOra=2026-03-02T08:30:00Z\n");
        QTest::newRow("process zero") << QByteArray("Computer=a\nProcesso=0\nOra=2026-03-02T08:30:00Z\n");
        QTest::newRow("no time") << QByteArray("Computer=a\nProcesso=1\nOra=ieri\n");
        QTest::newRow("lines out of order") << QByteArray("Processo=1\nComputer=a\nOra=2026-03-02T08:30:00Z\n");
        QTest::newRow("a line too many") << QByteArray("Computer=a\nProcesso=1\nOra=2026-03-02T08:30:00Z\nx=1\n");
    }
    void garbage()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!parseLockFile(bytes));
        // Found in a profile: taken over.
        FakeLockSystem me(QStringLiteral("qui"), 10);
        const LockSystemSeam::Replacement seam(me);
        QVERIFY(writeFile(lock(), bytes));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a lock: taken over")));
        // An unparsable lock is overwritten with this program's identity and clock, with a
        // warning.
        QCOMPARE(takeProfileLock(folder()), LockState::Held);
        QCOMPARE(parseLockFile(readFile(lock())), (LockHolder{QStringLiteral("qui"), 10, Start}));
    }

    // What this program finds in the folder, and whether it may write.
    void takeOrFindHeld_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<qint64>("process");
        QTest::addColumn<int>("ageSeconds"); // negative: the lock's time is ahead of ours
        QTest::addColumn<bool>("readOnly");
        // A lock stays held while its age is at most 120 seconds. At 121 seconds it is taken over.
        QTest::newRow("another computer, fresh") << "altro" << qint64(7) << 10 << true;
        QTest::newRow("another computer, 2 minutes old") << "altro" << qint64(7) << 120 << true;
        QTest::newRow("another computer, no heartbeat past 2 minutes") << "altro" << qint64(7) << 121 << false;
        // A lock a minute in the future is still honoured, but one an hour ahead is taken over.
        QTest::newRow("another computer, a clock a minute ahead") << "altro" << qint64(7) << -60 << true;
        QTest::newRow("a time far in the future") << "altro" << qint64(7) << -3600 << false;
        // On this computer the process decides: live process 11 is honoured, while dead process 12
        // is taken over.
        QTest::newRow("this computer, a live process") << "qui" << qint64(11) << 10 << true;
        QTest::newRow("this computer, a dead process") << "qui" << qint64(12) << 10 << false;
        // The lock is this program's own, so it is retaken without a warning, which is why the
        // condition below excludes it.
        QTest::newRow("this very program") << "qui" << qint64(10) << 100 << false;
        // The same process number on another computer still counts as someone else, so process
        // liveness only matters on this host.
        QTest::newRow("another computer, the same process number") << "altro" << qint64(10) << 10 << true;
    }
    void takeOrFindHeld()
    {
        QFETCH(QString, host);
        QFETCH(qint64, process);
        QFETCH(int, ageSeconds);
        QFETCH(bool, readOnly);
        FakeLockSystem me(QStringLiteral("qui"), 10);
        me.alive.insert(11);
        const LockSystemSeam::Replacement seam(me);
        // The lock's time is Start minus the age, so a positive age places it in the past of this
        // program's clock.
        const LockHolder other{host, process, Start.addSecs(-ageSeconds)};
        QVERIFY(writeFile(lock(), lockFileBytes(other)));
        if (!readOnly && !(host == QStringLiteral("qui") && process == 10))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("taken over")));

        LockHolder found;
        QCOMPARE(takeProfileLock(folder(), &found), readOnly ? LockState::ReadOnly : LockState::Held);
        // When held, the file now names this program at Start. When read-only, found reports the
        // other holder and the file is unchanged.
        const LockHolder expected = readOnly ? other : LockHolder{QStringLiteral("qui"), 10, Start};
        QCOMPARE(found, expected);
        QCOMPARE(parseLockFile(readFile(lock())), expected); // a held lock is left as it was
    }

    // Two programs on one folder: the second is read-only while the first beats; when the
    // first stops beating the second takes over, and the first learns it lost the lock.
    void twoProgramsOnOneFolder()
    {
        // Each program has its own clock, and only one seam is installed at a time, in scoped
        // blocks.
        FakeLockSystem a(QStringLiteral("aula-1"), 100), b(QStringLiteral("aula-2"), 200);
        {
            const LockSystemSeam::Replacement seam(a);
            QCOMPARE(takeProfileLock(folder()), LockState::Held);
        }
        // Each beat moves both clocks 30 seconds and a rewrites the lock time. After 180 seconds
        // the lock is still fresh to b.
        for (int beat = 0; beat < 6; ++beat) { // 3 minutes of heartbeats: still held
            a.clock = a.clock.addSecs(30);
            b.clock = b.clock.addSecs(30);
            const LockSystemSeam::Replacement seam(a);
            QVERIFY(refreshProfileLock(folder()));
        }
        {
            const LockSystemSeam::Replacement seam(b);
            QCOMPARE(takeProfileLock(folder()), LockState::ReadOnly);
            // Releasing a lock held by someone else leaves the file in place.
            releaseProfileLock(folder()); // not b's: left alone
            QVERIFY(QFileInfo::exists(lock()));
        }
        // a's computer stops (a crash): 2 minutes and a second later b takes over.
        b.clock = b.clock.addSecs(121);
        {
            const LockSystemSeam::Replacement seam(b);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("aula-1 100 taken over: no heartbeat")));
            QCOMPARE(takeProfileLock(folder()), LockState::Held);
        }
        {
            const LockSystemSeam::Replacement seam(a);
            // The file now names aula-2, so a's refresh fails and a's release leaves b's lock
            // alone.
            QVERIFY(!refreshProfileLock(folder()));
            releaseProfileLock(folder());
        }
        QCOMPARE(parseLockFile(readFile(lock()))->host, QStringLiteral("aula-2"));
        {
            const LockSystemSeam::Replacement seam(b);
            releaseProfileLock(folder());
        }
        // Release by the holder deletes the file.
        QVERIFY(!QFileInfo::exists(lock()));
    }

    // Through useProfile: a profile held elsewhere is read-only and says so once; leaving a
    // held profile removes its lock; the heartbeat that finds the lock lost turns read-only.
    void profilesInUse()
    {
        // Profiles are created under the temporary folder, not the real settings.
        setSettingsRoot(m_dir.filePath(QStringLiteral("config")));
        FakeLockSystem me(QStringLiteral("aula-1"), 100);
        const LockSystemSeam::Replacement seam(me);
        const ProfileResult anna = createProfile(QStringLiteral("Anna"));
        const ProfileResult luca = createProfile(QStringLiteral("Luca"));
        QVERIFY(anna.ok && luca.ok);
        const QString annaLock = profilePath(anna.profile) + QLatin1Char('/') + ProfileLockFileName;
        const QString lucaLock = profilePath(luca.profile) + QLatin1Char('/') + ProfileLockFileName;
        // Luca's lock names aula-7 at Start. The fake clock is also at Start, so the lock is fresh
        // and must be honoured.
        QVERIFY(writeFile(lucaLock, lockFileBytes({QStringLiteral("aula-7"), 5, Start})));

        useProfile(anna.profile);
        QVERIFY(!profileIsReadOnly());
        QCOMPARE(parseLockFile(readFile(annaLock))->host, QStringLiteral("aula-1"));
        QCOMPARE(takeProfileNotice(), QString());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("in use on aula-7.*read-only")));
        useProfile(luca.profile);
        // Switching profile released Anna's lock.
        QVERIFY(!QFileInfo::exists(annaLock));
        QVERIFY(profileIsReadOnly());
        QCOMPARE(takeProfileNotice(), QStringLiteral("Profilo già in uso su aula-7: le modifiche non saranno salvate"));
        // The notice is handed out once, then cleared.
        QCOMPARE(takeProfileNotice(), QString());
        profileHeartbeat(); // read-only: the other's lock is not touched
        QCOMPARE(parseLockFile(readFile(lucaLock))->host, QStringLiteral("aula-7"));

        useProfile(std::nullopt);
        QVERIFY(!profileIsReadOnly());
        // Leaving a read-only profile does not remove the other computer's lock.
        QCOMPARE(parseLockFile(readFile(lucaLock))->host, QStringLiteral("aula-7"));

        useProfile(anna.profile);
        me.clock = me.clock.addSecs(30);
        // The heartbeat rewrites the held lock with the current fake time.
        profileHeartbeat();
        QCOMPARE(parseLockFile(readFile(annaLock))->time, me.clock);
        // Another holder's identity written over our lock makes the next heartbeat find the lock
        // lost.
        QVERIFY(writeFile(annaLock, lockFileBytes({QStringLiteral("aula-9"), 5, me.clock})));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("taken over by another program")));
        profileHeartbeat();
        QVERIFY(profileIsReadOnly());
        QVERIFY(takeProfileNotice().contains(QStringLiteral("aula-9")));
        useProfile(std::nullopt);
        // Leaving the profile now leaves aula-9's lock in place.
        QCOMPARE(parseLockFile(readFile(annaLock))->host, QStringLiteral("aula-9"));
    }
};

QTEST_GUILESS_MAIN(TestProfileLock)
#include "tst_profilelock.moc"
