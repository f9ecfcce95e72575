// Whose settings the program starts with: the machine's without profiles, the only child,
// "Chi colora?" with several, the child a launcher names; a name nobody has ends the real
// program with a clear line and status 1.
#include "ProgramProcess.h"
#include "app/ProfileStart.h"
#include "app/Screens.h"
#include "state/Catalogue.h"
#include "state/KeptWork.h"
#include "state/ProgramFolder.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// m_dir is recreated in init, so each test gets fresh config, program and runtime folders. A
// unique_ptr is used because a QTemporaryDir cannot be reassigned.
class TestProfileStart : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Only valid after init has created m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // The real program's surroundings: offscreen, this test's settings and runtime folders.
    QProcessEnvironment programEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Offscreen, so the real program can start and run with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The same config folder init gives setSettingsRoot, so profiles created in this process
        // are where the real program looks.
        env.insert("XDG_CONFIG_HOME", path(QStringLiteral("config")));
        QDir().mkpath(path(QStringLiteral("runtime")));
        // Qt wants XDG_RUNTIME_DIR to be owner-only and complains otherwise; such a warning would
        // spoil the exact stderr comparisons below.
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")));
        return env;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Settings root, a program folder with an empty swf subfolder, and no current profile, in
        // that order before any test body runs.
        setSettingsRoot(path(QStringLiteral("config")));
        setProgramFolder(path(QStringLiteral("prog")));
        QVERIFY(QDir().mkpath(path(QStringLiteral("prog/swf"))));
        useProfile(std::nullopt);
    }
    // Resets the profile even after a failed test, so the next test never starts on a child.
    void cleanup() { useProfile(std::nullopt); }

    // Each row holds the children to create, the arguments after the program name, the expected
    // kind, and the child column.
    void whoStarts_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("child"); // Child: the name; Refused: part of the message
        using S = ProfileStart;
        QTest::newRow("no profile") << QStringList{} << QStringList{} << int(S::Machine) << "";
        QTest::newRow("one child") << QStringList{"Anna"} << QStringList{} << int(S::Child) << "Anna";
        QTest::newRow("two children") << QStringList{"Anna", "Bea"} << QStringList{} << int(S::Ask) << "";
        QTest::newRow("named") << QStringList{"Anna", "Bea"} << QStringList{"--profilo", "Bea"} << int(S::Child) << "Bea";
        // "bea" in lower case finds Bea, and the profile's stored name is what comes back, not the
        // typed spelling.
        QTest::newRow("named with =") << QStringList{"Anna", "Bea"} << QStringList{"--profilo=bea"} << int(S::Child) << "Bea";
        QTest::newRow("named in another script") << QStringList{"Anna", "小明"} << QStringList{"--profilo=小明"}
                                                 << int(S::Child) << "小明";
        // A refusal lists the existing children, in the order they were created.
        QTest::newRow("nobody of that name") << QStringList{"Anna", "Bea"} << QStringList{"--profilo", "Zeno"}
                                             << int(S::Refused) << "«Zeno». I bambini sono: Anna, Bea.";
        QTest::newRow("no children at all") << QStringList{} << QStringList{"--profilo=Zeno"} << int(S::Refused)
                                            << "Non c'è ancora nessun bambino";
        QTest::newRow("name missing") << QStringList{"Anna"} << QStringList{"--profilo"} << int(S::Refused)
                                      << "dopo --profilo scrivi il nome";
        // An empty value after "=" is refused the same way as no value at all.
        QTest::newRow("name empty") << QStringList{"Anna"} << QStringList{"--profilo="} << int(S::Refused)
                                    << "dopo --profilo scrivi il nome";
    }
    void whoStarts()
    {
        QFETCH(QStringList, children);
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(QString, child);
        for (const QString &name : children)
            QVERIFY(createProfile(name).ok);
        // The program name is put first, as argv[0] would be.
        const ProfileStart start = profileAtStart(QStringList{QStringLiteral("tingolo")} + arguments);
        QCOMPARE(int(start.kind), kind);
        // A profile is returned only for the Child kind; every other kind must carry none.
        if (kind == ProfileStart::Child)
            QCOMPARE(start.profile->name, child);
        else
            QVERIFY(!start.profile);
        if (kind == ProfileStart::Refused)
            QVERIFY2(start.error.contains(child), qPrintable(start.error));
    }

    void startingOnAChildLoadsTheirFilesAndPutsTheirWorkFirst()
    {
        // Three copies of one fixture, whose names give the catalogue order 01, 02, 03.
        for (const char *name : {"01-a.swf", "02-b.swf", "03-c.swf"})
            QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"),
                                drawingPath(QString::fromLatin1(name))));
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        // WorkFirst is set and saved while Anna is current, so it goes into her folder and not the
        // machine's.
        useProfile(anna);
        ScanOptions.WorkFirst = 1;
        QVERIFY(SalvaOpzioniScansione().ok);
        // Kept work is recorded only for 03-c.swf, under Anna's profile.
        QVERIFY(writeKeptWork(drawingPath(QStringLiteral("03-c.swf")),
                              keptWorkPath(QStringLiteral("03-c.swf"), DrawingOrigin::Program),
                              {{1, ColourNumber::fromNumber(255)}})
                    .ok);
        // Back on the machine before the start. ShownPage is set to 3, so its reset to 0 shows.
        useProfile(std::nullopt);
        ShownPage = 3;

        startProfile(anna);
        QCOMPARE(currentProfile(), std::optional<Profile>(anna));
        // Anna's settings file lies in her profile folder.
        QCOMPARE(SettingsFilePath, profilePath(anna) + QStringLiteral("/tingolo.ini"));
        QCOMPARE(ScanOptions.KeepWork, 1);
        // 03-c.swf, the one with kept work, moves to the front and 01-a.swf follows.
        QCOMPARE(DrawingFiles[0], QStringLiteral("03-c.swf"));
        QCOMPARE(DrawingFiles[1], QStringLiteral("01-a.swf"));
        QCOMPARE(ShownPage, int16_t(0));
        // Back to the machine's files: the catalogue in its own order again.
        startProfile(std::nullopt);
        QCOMPARE(SettingsFilePath, defaultSettingsFilePath());
        // Without a profile the catalogue returns to file-name order.
        QCOMPARE(DrawingFiles[0], QStringLiteral("01-a.swf"));
    }

    void theRealProgramRefusesANameNobodyHas_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown") << QStringList{"--profilo", "Zeno"}
                                 << "Tingolo: non c'è nessun bambino di nome «Zeno». I bambini sono: Anna.\n";
    }
    void theRealProgramRefusesANameNobodyHas()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        // The settings root is cleared and XDG_CONFIG_HOME is pointed at the config folder
        // programEnvironment gives the child, so the profile created next is where the real
        // program reads.
        setSettingsRoot(QString());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        QVERIFY(createProfile(QStringLiteral("Anna")).ok);
        QProcessEnvironment env = programEnvironment();
        // A UTF-8 locale for the child, so its message with guillemets compares as UTF-8.
        env.insert("LANG", "C.UTF-8");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_EXE), arguments);
        QVERIFY(program.waitForFinished(30000));
        // A normal exit with status 1, not a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), said);
        // Only Anna's folder exists, so no profile was made for the unknown name.
        QCOMPARE(QDir(profilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Anna"});
        QVERIFY(!QFileInfo::exists(defaultSettingsFilePath())); // nothing written
        // Unset, so the variable does not reach later tests in this process.
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A launcher's child, then the desktop ending the session: the program runs on that child
    // and ends as the bee does, writing back that child's settings and not the machine's.
    void theRealProgramStartsOnANamedChildAndEndsOnSigterm()
    {
        setSettingsRoot(QString());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        QVERIFY(createProfile(QStringLiteral("Anna")).ok);
        QVERIFY(createProfile(QStringLiteral("Bea")).ok);
        QProcessEnvironment env = programEnvironment();
        QProcess program;
        program.setProcessEnvironment(env);
        // "anna" in lower case must find Anna.
        program.start(QStringLiteral(PROGRAM_EXE), {QStringLiteral("--profilo"), QStringLiteral("anna")});
        QVERIFY(program.waitForStarted());
        // Running on the child once it catches SIGTERM (Linux lists caught signals).
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(program, SIGTERM), 30000);
        QVERIFY(program.state() == QProcess::Running); // the name was found
        program.terminate(); // SIGTERM
        // SIGTERM ends the program normally with status 0, so the signal is handled rather than
        // left to kill the process.
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The machine's settings file was never written, while both of Anna's files exist in her
        // folder.
        QVERIFY(!QFileInfo::exists(defaultSettingsFilePath()));
        const QString anna = profilePath(*findProfile(QStringLiteral("Anna")));
        QVERIFY(QFileInfo(anna + QStringLiteral("/tingolo.ini")).isFile());
        QVERIFY(QFileInfo(anna + QStringLiteral("/scansione.ini")).isFile());
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// No GUI application here; the real program runs offscreen in its own process.
QTEST_GUILESS_MAIN(TestProfileStart)
#include "tst_profilestart.moc"
