// Start-up, the single running copy, Attendi and the exit sequence.
#include "FileBytes.h"
#include "ProgramProcess.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/DisplayCheck.h"
#include "app/ExitSequence.h"
#include "app/Main.h"
#include "state/ProgramFolder.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "app/SingleInstance.h"
#include "support/FakeDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Drives the start-up, single-copy, Attendi and exit paths against a temporary program folder,
// settings root and runtime folder. Messages shown by the code under test are collected in
// m_dialogs.messages, with text, title and icon.
class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    FakeDialogs m_dialogs;

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    // The empty casa.swf under prog/swf is the drawing start-up later counts as DrawingCount 1.
    // The runtime folder is made owner-only (0700), as XDG_RUNTIME_DIR requires.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(path("prog/swf"));
        QFile(path("prog/swf/casa.swf")).open(QIODevice::WriteOnly);
        QDir().mkpath(path("config"));
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setProgramFolder(path("prog"));
        setSettingsRoot(path("config"));
    }

    // Each test starts with no collected messages and an empty config folder, so files left by one
    // test cannot satisfy another's check.
    void init()
    {
        m_dialogs.messages.clear();
        QDir(path("config")).removeRecursively();
        QDir().mkpath(path("config"));
    }

    void secondCopyIsRefusedAndTouchesNothing()
    {
        // Both objects use the same lock path: while first holds it, second cannot acquire it.
        SingleInstance first(path("runtime/a.lock"));
        QVERIFY(first.acquired());
        SingleInstance second(path("runtime/a.lock"));
        QVERIFY(!second.acquired());

        // These values are set so that any start-up work done by the refused Main would show in
        // the checks below.
        DrawingCount = 0;
        SettingsFilePath.clear();
        Settings.ColorCount = 11;
        bool shown = false;
        // Main given a refused instance returns false without calling the screen callback, shows
        // one critical message and leaves everything set above untouched.
        QVERIFY(!Main(second, [&] { shown = true; }));
        QVERIFY(!shown);
        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages[0].text, QStringLiteral("E' già stata avviata una copia di questo programma!"));
        QCOMPARE(m_dialogs.messages[0].title, QStringLiteral("Error"));
        QVERIFY(m_dialogs.messages[0].icon == MessageIcon::Critical);
        QCOMPARE(DrawingCount, int16_t(0));
        QVERIFY(SettingsFilePath.isEmpty());
        QCOMPARE(Settings.ColorCount, int16_t(11));
    }

    void startPreparesCatalogueAndSettingsBeforeTheFirstScreen()
    {
        SingleInstance instance(path("runtime/b.lock"));
        // ColorCount starts at 11, so seeing 6 inside the callback proves the defaults were
        // applied before the first screen.
        Settings.ColorCount = 11;
        int countSeen = -1;
        int16_t colorsSeen = -1;
        QVERIFY(Main(instance, [&] {
            countSeen = DrawingCount;
            colorsSeen = Settings.ColorCount;
        }));
        QCOMPARE(countSeen, 1);
        QCOMPARE(colorsSeen, int16_t(6));
        QCOMPARE(SettingsFilePath, defaultSettingsFilePath());
        QVERIFY(m_dialogs.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(makerSettingsFolder())); // nothing written at start
    }

    void startReadsTheScanningFileBeforeTheFirstScreen()
    {
        QVERIFY(QDir().mkpath(programSettingsFolder()));
        QFile file(scanOptionsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SaveOnLeave=1\n");
        file.close();
        // The file says 1 and memory says 0, so seeing 1 in the callback shows the file was read
        // before the first screen.
        ScanOptions.SaveOnLeave = 0;
        SingleInstance instance(path("runtime/c.lock"));
        int seen = -1;
        QVERIFY(Main(instance, [&] { seen = ScanOptions.SaveOnLeave; }));
        QCOMPARE(seen, 1);
        // Resets the record so later tests in this process start from defaults.
        ScanOptions = {};
    }

    void attendiZeroReturnsWithoutDeliveringEvents()
    {
        bool ran = false;
        // A zero-delay timer is queued but not yet run. Attendi(0) returns without processing
        // events, so ran only turns true once qWait runs the event loop.
        QTimer::singleShot(0, this, [&] { ran = true; });
        Attendi(0);
        QVERIFY(!ran);
        QTest::qWait(10);
        QVERIFY(ran);
    }

    void attendiKeepsDeliveringEventsUntilTheTimeIsUp()
    {
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(20);
        QElapsedTimer clock;
        clock.start();
        // The argument is in seconds: 0.25 must take at least about 250 ms. A 20 ms timer can tick
        // about twelve times in that span, so requiring 3 only checks that events keep being
        // delivered while waiting.
        Attendi(0.25);
        QVERIFY(clock.elapsed() >= 249);
        QVERIFY(ticks >= 3);
    }

    void exitWritesTheDefaultFileReleasesAndEnds()
    {
        SettingsFilePath = defaultSettingsFilePath();
        ImpostazioniPredefinite();
        bool released = false;
        int endCode = -1;
        addExitRelease([&] { released = true; });
        // The exit ends the process through this hook, which records the code instead, so the test
        // process survives.
        setProcessEndForTests([&](int code) { endCode = code; });
        // The exit must call the registered release, write both files and pass code 0. The main
        // file is compared byte for byte with the fixture, and the scanning file with the bytes of
        // a default record.
        EsciDalProgramma();
        QVERIFY(released);
        QCOMPARE(endCode, 0);
        // The default file's bytes, kept by the settings tests apart from the code that writes them.
        QCOMPARE(readAll(SettingsFilePath), readAll(QStringLiteral(FIXTURES_DIR "/state/fixtures/default-tingolo.ini")));
        QCOMPARE(readAll(scanOptionsFilePath()), scanOptionsFileBytes(ScanOptionsRecord{}));
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    void failedSaveOfTheScanningFileIsReportedAndTheMainFileStillWritten()
    {
        SettingsFilePath = defaultSettingsFilePath();
        ImpostazioniPredefinite();
        // Only the scanning file's write is blocked: the main file must still match the fixture,
        // and one message must name scansione.ini.
        QVERIFY(QDir().mkpath(scanOptionsFilePath())); // a folder where the file must go
        setProcessEndForTests([](int) {});
        EsciDalProgramma();
        QCOMPARE(readAll(SettingsFilePath), readAll(QStringLiteral(FIXTURES_DIR "/state/fixtures/default-tingolo.ini")));
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY(m_dialogs.messages[0].text.startsWith(QStringLiteral("Non è stato possibile salvare")));
        QVERIFY(m_dialogs.messages[0].text.contains(QStringLiteral("scansione.ini")));
    }

    void failedSaveIsReportedNamingTheFileAndStillEnds()
    {
        // A plain file where the settings folder must go makes creating that folder fail. The exit
        // still ends with code 0 after one message naming the folder.
        QFile blocker(makerSettingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
        blocker.close();
        SettingsFilePath = defaultSettingsFilePath();
        int endCode = -1;
        setProcessEndForTests([&](int code) { endCode = code; });
        EsciDalProgramma();
        QCOMPARE(endCode, 0);
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY(m_dialogs.messages[0].text.contains(QStringLiteral("ImpostazioniProgrammiVelmora")));
        QVERIFY(m_dialogs.messages[0].text.startsWith(QStringLiteral("Non è stato possibile salvare")));
    }

    // Without a display Qt prints English lines and aborts: one Italian line and status 1.
    void noDisplayEndsWithOneItalianLine_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("no DISPLAY at all") << QString();
        QTest::newRow("DISPLAY names no server") << "unused";
    }

    void noDisplayEndsWithOneItalianLine()
    {
        QFETCH(QString, display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Forces xcb and removes both display variables, so Qt can neither find a display nor
        // switch to Wayland.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        // Takes the first n from 97 on with neither the X socket nor the lock file present, for
        // example :97 when both are absent. The loop condition stops at the first hit.
        if (display == QLatin1String("unused")) {
            // A number no X server here holds (other test runs may have one on any fixed number).
            for (int n = 97; n < 1000 && display == QLatin1String("unused"); ++n)
                if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                    && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                    display = QStringLiteral(":%1").arg(n);
        }
        // For the first row DISPLAY stays unset.
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        // Runtime and config point at the temporary folders, so the check below sees exactly what
        // the child wrote.
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_EXE), {});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // Standard error must be exactly NoDisplayMessage and one newline, with no other lines,
        // and the exit code must be 1.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(NoDisplayMessage) + QLatin1Char('\n'));
        QVERIFY(!QFileInfo::exists(makerSettingsFolder()));
    }

    // The real program: its lock keeps a second copy out while it runs and is gone once it is
    // killed, however brutally.
    void runningProgramHoldsTheLockUntilKilled()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the real program run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        // Sets this process's own XDG_RUNTIME_DIR so defaultLockPath() resolves here to the same
        // file the child uses; the next lines check that it lies in the runtime folder.
        qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
        const QString lock = SingleInstance::defaultLockPath();
        QCOMPARE(QFileInfo(lock).absolutePath(), QFileInfo(path("runtime")).absoluteFilePath());

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_EXE), {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitUntilHoldingLock(program, lock), "the running program does not hold the lock");
        // A fresh SingleInstance on the same lock fails while the child runs.
        QVERIFY(!SingleInstance(lock).acquired());

        program.kill(); // SIGKILL: no clean-up runs
        QVERIFY(program.waitForFinished());
        // Acquiring succeeds right after the kill, even though no clean-up code ran in the child.
        QVERIFY(SingleInstance(lock).acquired());
        QVERIFY(!QFileInfo::exists(makerSettingsFolder())); // a run ended so saves nothing
    }
};

// Generates main() for these slots; the moc include is needed for the Q_OBJECT class declared in
// this .cpp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
