// The program ended by the window system or the session: the chooser closed, a quit asked by
// the platform, SIGTERM, SIGHUP and SIGINT all end as the exit command does, saving both
// settings files once.
#include "FileBytes.h"
#include "ProgramProcess.h"
#include "app/ExitSequence.h"
#include "app/Screens.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "state/ProfileLock.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <csignal>
#include <functional>

namespace {
// The failure message stays open while whileOpen runs: what the user could do meanwhile.
struct DialogsThatWait : FakeDialogs {
    std::function<void()> whileOpen;
    void message(QWidget *owner, const QString &text, const QString &title, MessageIcon icon) override
    {
        FakeDialogs::message(owner, text, title, icon);
        if (whileOpen)
            whileOpen();
    }
};

// As the window system closes a window (Alt+F4, the close button): a spontaneous close.
bool closeByWindowSystem(QWidget &window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(&window, &close);
    return close.isAccepted();
}

enum class Ending { WindowClose, PlatformQuit, Sigterm, Sighup, Sigint };

void end(Ending how, QWidget &chooser)
{
    switch (how) {
    case Ending::WindowClose:
        closeByWindowSystem(chooser);
        break;
    case Ending::PlatformQuit: {
        QEvent quit(QEvent::Quit); // what QCoreApplication::quit() sends
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        break;
    }
    case Ending::Sigterm:
        ::raise(SIGTERM);
        break;
    case Ending::Sighup:
        ::raise(SIGHUP);
        break;
    case Ending::Sigint:
        ::raise(SIGINT);
        break;
    }
}

} // namespace

class TestSessionEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    DialogsThatWait m_dialogs;
    QWidget m_chooser;
    int m_ends = 0;

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setSettingsRoot(path("config"));
        setProcessEndForTests([this](int code) {
            QCOMPARE(code, 0);
            ++m_ends;
        });
        setChooserScreen(&m_chooser);
        endThroughTheExitCommand(*qApp);
    }

    void init()
    {
        QDir(path("config")).removeRecursively();
        QDir().mkpath(path("config"));
        m_dialogs.messages.clear();
        m_dialogs.whileOpen = {};
        m_ends = 0;
        setExitCommand({});
        resetEndForTests();
        ImpostazioniPredefinite();
        ScanOptions = ScanOptionsRecord{};
        SettingsFilePath = defaultSettingsFilePath();
        m_chooser.show();
    }

    void endingSavesBothFilesAsTheBeeDoes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("chooser closed by the window system") << int(Ending::WindowClose);
        QTest::newRow("quit asked by the platform") << int(Ending::PlatformQuit);
        QTest::newRow("SIGTERM") << int(Ending::Sigterm);
        QTest::newRow("SIGHUP") << int(Ending::Sighup);
        QTest::newRow("SIGINT") << int(Ending::Sigint);
    }
    void endingSavesBothFilesAsTheBeeDoes()
    {
        QFETCH(int, how);
        // A change made in a panel, then the program ends without the bee.
        Settings.ColorCount = 11;
        Settings.ScanSpeed = 7;
        ScanOptions.HighlightStyle = 2;
        end(Ending(how), m_chooser);
        QTRY_COMPARE(m_ends, 1);
        QVERIFY(m_chooser.isVisible()); // nothing closed before the save

        ImpostazioniPredefinite();
        ScanOptions = ScanOptionsRecord{};
        CaricaImpostazioni();
        CaricaOpzioniScansione();
        QCOMPARE(Settings.ColorCount, int16_t(11));
        QCOMPARE(Settings.ScanSpeed, int16_t(7));
        QCOMPARE(ScanOptions.HighlightStyle, 2);
        QVERIFY(m_dialogs.messages.isEmpty()); // silent when it succeeds
    }

    // The screen that is open decides how the program ends: the colouring screen first lets
    // go of what it holds (a trial setting, the child's picture).
    void endingRunsTheOpenScreensExitCommand()
    {
        int commands = 0;
        setExitCommand([&] { ++commands; });
        end(Ending::WindowClose, m_chooser);
        QCOMPARE(commands, 1);
        QCOMPARE(m_ends, 0);
        QVERIFY(!QFileInfo::exists(defaultSettingsFilePath())); // the command saves, not the close
    }

    // Only the window system's close ends the program; the program's own close() does not.
    void programsOwnCloseIsLeftAlone()
    {
        QWidget other;
        other.show();
        QVERIFY(closeByWindowSystem(other)); // another window closes as before
        QVERIFY(m_chooser.close());
        QTest::qWait(20);
        QCOMPARE(m_ends, 0);
        QVERIFY(!QFileInfo::exists(makerSettingsFolder()));
    }

    // A failed save says so once, even when the user closes again or the session sends its
    // signal while the message is open; the file that could be written is whole.
    void secondEndWhileTheMessageIsOpenIsIgnored_data()
    {
        QTest::addColumn<int>("second");
        QTest::newRow("closed again") << int(Ending::WindowClose);
        QTest::newRow("SIGTERM") << int(Ending::Sigterm);
        QTest::newRow("quit") << int(Ending::PlatformQuit);
    }
    void secondEndWhileTheMessageIsOpenIsIgnored()
    {
        QFETCH(int, second);
        QVERIFY(QDir().mkpath(scanOptionsFilePath())); // a folder where the scanning file must go
        Settings.ColorCount = 9;
        bool stillShown = false;
        m_dialogs.whileOpen = [&] {
            end(Ending(second), m_chooser);
            QTest::qWait(50);
            stillShown = m_chooser.isVisible();
        };
        end(Ending::WindowClose, m_chooser);
        QTRY_COMPARE(m_ends, 1);
        QVERIFY(stillShown);
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY(m_dialogs.messages[0].text.startsWith(QStringLiteral("Non è stato possibile salvare le impostazioni")));
        QVERIFY(m_dialogs.messages[0].text.contains(QStringLiteral("scansione.ini")));
        ImpostazioniPredefinite();
        CaricaImpostazioni();
        QCOMPARE(Settings.ColorCount, int16_t(9));
    }

    // A child open on another computer (its lock alive there): the end writes none of their
    // files, says nothing failed and leaves the other's lock; a child held here has both files
    // written and the lock removed.
    void endingWithAChildOpenElsewhere_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("held here") << false;
        QTest::newRow("open on another computer") << true;
    }
    void endingWithAChildOpenElsewhere()
    {
        QFETCH(bool, elsewhere);
        const ProfileResult child = createProfile(QStringLiteral("Anna"));
        QVERIFY2(child.ok, qPrintable(child.error));
        const QString folder = profilePath(child.profile);
        const QString lock = folder + QLatin1Char('/') + ProfileLockFileName;
        const LockHolder other{QStringLiteral("aula-7"), 5,
                               QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC)};
        if (elsewhere) {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lockFileBytes(other));
        }
        const QByteArray settingsBefore = readAll(folder + QStringLiteral("/tingolo.ini"));
        const QByteArray scanBefore = readAll(folder + QStringLiteral("/scansione.ini"));
        if (elsewhere)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("in use on aula-7")));
        useProfile(child.profile);
        QCOMPARE(profileIsReadOnly(), elsewhere);
        Settings.ColorCount = 11;
        ScanOptions.HighlightStyle = 2;

        end(Ending::Sigterm, m_chooser);
        QTRY_COMPARE(m_ends, 1);
        QVERIFY(m_dialogs.messages.isEmpty()); // nothing failed: nothing was to be written
        if (elsewhere) {
            QCOMPARE(readAll(folder + QStringLiteral("/tingolo.ini")), settingsBefore);
            QCOMPARE(readAll(folder + QStringLiteral("/scansione.ini")), scanBefore);
            QCOMPARE(parseLockFile(readAll(lock)), other);
        } else {
            ImpostazioniPredefinite();
            ScanOptions = ScanOptionsRecord{};
            CaricaImpostazioni();
            CaricaOpzioniScansione();
            QCOMPARE(Settings.ColorCount, int16_t(11));
            QCOMPARE(ScanOptions.HighlightStyle, 2);
            QVERIFY(!QFileInfo::exists(lock));
        }
        useProfile(std::nullopt);
    }

    // Two computers sharing a child's home: two real programs, each with its own home, one
    // profiles folder. The second opens the child read-only: its end writes nothing and leaves
    // the first's lock; the first's end writes the child's files and removes its lock.
    void twoProgramsShareAProfilesFolder()
    {
        const QString profiles = path("server/profili");
        const QString anna = profiles + QStringLiteral("/Anna");
        QVERIFY(QDir().mkpath(anna));
        {
            QFile f(anna + QStringLiteral("/profilo.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome=Anna\n");
        }
        QProcess programs[2];
        QString runtimes[2];
        for (int i = 0; i < 2; ++i) {
            const QString home = path(QStringLiteral("home%1").arg(i));
            const QString tingolo = home + QStringLiteral("/config/ImpostazioniProgrammiVelmora/Tingolo");
            QVERIFY(QDir().mkpath(tingolo));
            QVERIFY(QFile::link(profiles, tingolo + QStringLiteral("/profili")));
            runtimes[i] = home + QStringLiteral("/runtime");
            QVERIFY(QDir().mkpath(runtimes[i]));
            QFile::setPermissions(runtimes[i], QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("HOME", home);
            env.insert("XDG_RUNTIME_DIR", runtimes[i]);
            env.insert("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
            env.insert("XDG_DATA_HOME", home + QStringLiteral("/data"));
            programs[i].setProcessEnvironment(env);
        }
        const QString lock = anna + QLatin1Char('/') + ProfileLockFileName;
        const auto lockProcess = [&lock] {
            const auto holder = parseLockFile(readAll(lock));
            return holder ? holder->process : qint64(0);
        };
        const auto startAndSettle = [](QProcess &program, const QString &runtime) {
            program.start(QStringLiteral(PROGRAM_EXE), {QStringLiteral("--profilo"), QStringLiteral("Anna")});
            qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
            return program.waitForStarted() && waitUntilHoldingLock(program, SingleInstance::defaultLockPath());
        };
        const auto end = [](QProcess &program) {
            program.terminate();
            return program.waitForFinished(20000) && program.exitStatus() == QProcess::NormalExit
                && program.exitCode() == 0;
        };

        QVERIFY(startAndSettle(programs[0], runtimes[0]));
        QTRY_COMPARE_WITH_TIMEOUT(lockProcess(), programs[0].processId(), 30000);
        QVERIFY(startAndSettle(programs[1], runtimes[1]));
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(programs[1], SIGTERM), 30000);
        QVERIFY(end(programs[1]));
        const QByteArray said = programs[1].readAllStandardError();
        QVERIFY2(said.contains("read-only"), said.constData());
        QVERIFY(!QFileInfo::exists(anna + QStringLiteral("/tingolo.ini")));
        QVERIFY(!QFileInfo::exists(anna + QStringLiteral("/scansione.ini")));
        QCOMPARE(lockProcess(), programs[0].processId());

        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(programs[0], SIGTERM), 30000);
        QVERIFY(end(programs[0]));
        QVERIFY(QFileInfo::exists(anna + QStringLiteral("/tingolo.ini")));
        QVERIFY(readAll(anna + QStringLiteral("/scansione.ini")).contains("Switch1=Space"));
        QVERIFY(!QFileInfo::exists(lock));
    }

    // The real program, ended by the session's SIGTERM: the settings it loaded are written
    // back, the scanning file beside them, and it ends normally.
    void realProgramSavesOnSigterm()
    {
        const QString config = path("real-config");
        const QString folder = config + QStringLiteral("/ImpostazioniProgrammiVelmora/Tingolo");
        QVERIFY(QDir().mkpath(folder));
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A teacher's file: eleven colours; the scanning file is not there yet.
        QByteArray mine = readAll(QStringLiteral(FIXTURES_DIR "/state/fixtures/default-tingolo.ini"));
        QVERIFY(mine.startsWith(" 6 \r\n"));
        mine.replace(0, 5, " 11 \r\n");
        {
            QFile f(folder + QStringLiteral("/tingolo.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mine);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("XDG_CONFIG_HOME", config);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_EXE), {});
        QVERIFY(program.waitForStarted());
        // Up once it holds its lock (looked at without taking it), then given time to load.
        qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
        const QString lock = SingleInstance::defaultLockPath();
        QVERIFY2(waitUntilHoldingLock(program, lock), "the program does not start");
        // Its settings are loaded once it catches SIGTERM (Linux lists caught signals).
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(program, SIGTERM), 30000);
        QVERIFY2(program.state() == QProcess::Running, qPrintable(QString::fromUtf8(program.readAllStandardError())));
        program.terminate(); // SIGTERM, as the session sends it
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(readAll(folder + QStringLiteral("/scansione.ini")).contains("Switch1=Space"));
        SettingsFilePath = folder + QStringLiteral("/tingolo.ini");
        ImpostazioniPredefinite();
        CaricaImpostazioni();
        QCOMPARE(Settings.ColorCount, int16_t(11));
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
