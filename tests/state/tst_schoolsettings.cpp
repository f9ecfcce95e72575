// The school's files for every account: defaults from the system tingolo.ini and scansione.ini
// when the user has none, locks from bloccate.ini over whatever the user's files say.
#include "SettingsBytes.h"
#include "state/Profiles.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lines of tingolo.ini, counted from 0, as the settings documentation lists them.
constexpr int ScanSpeedLine = 43;
constexpr int VoiceSpeedLine = 48;
constexpr int ContrastSchemeLine = 50;




// Splits a file's bytes into lines with their CR LF ends removed, so the bytes must end with a
// line end. For example, "a\r\nb\r\n" splits into "a\r", "b\r" and an empty tail. removeLast drops
// the tail and chop(1) drops each CR, leaving "a" and "b".
QList<QByteArray> lines(const QByteArray &file)
{
    QList<QByteArray> l = file.split('\n');
    l.removeLast();
    for (QByteArray &line : l)
        line.chop(1);
    return l;
}

// Inverse of lines(): every line, including the last, gets CR LF back, so joined(lines(x)) gives x
// again for a file made of CR LF lines.
QByteArray joined(const QList<QByteArray> &l)
{
    QByteArray out;
    for (const QByteArray &line : l)
        out += line + "\r\n";
    return out;
}

// Sorts a copy, so lists of lock names compare equal whatever order the lock set hands them out
// in.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// Each test gives the system configuration search path a fresh school folder and keeps the user's
// files in a separate home folder. It then writes school files there and checks what the loaders,
// savers, profiles and lock parser make of them.
class TestSchoolSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The school folder; init puts it in XDG_CONFIG_DIRS, so it is where the system-wide files are
    // sought.
    QString m_school;

    // Full path of a school file inside the subfolder of the school folder that the school files
    // go in.
    QString schoolFile(const char *name) const { return m_school + QStringLiteral("/ImpostazioniProgrammiVelmora/Tingolo/") + QLatin1String(name); }

    // Every school file goes through here, so reloadSchoolSettings runs after each write. Warnings
    // from parsing the new file therefore appear during this call, which is why tenThousandNames
    // sets its expected messages before calling it.
    void writeSchool(const char *name, const QByteArray &bytes)
    {
        QVERIFY(writeAll(schoolFile(name), bytes));
        reloadSchoolSettings();
    }

    // Builds a complete settings file in school form: the built-in record with two fields changed,
    // turned into bytes by settingsBytes, with scratch.ini in the temporary folder as its working
    // file.
    QByteArray schoolSettingsBytes(int contrastScheme, int scanSpeed)
    {
        SettingsRecord r = builtInSettings();
        r.ContrastScheme = int16_t(contrastScheme);
        r.ScanSpeed = int16_t(scanSpeed);
        return settingsBytes(r, m_dir.filePath(QStringLiteral("scratch.ini")));
    }

    // Runs both loaders, settings first, so one call refreshes both the settings record and the
    // scan options.
    void load()
    {
        CaricaImpostazioni();
        CaricaOpzioniScansione();
    }

private slots:
    // QTemporaryDir is made once for the whole test object, so each test empties and remakes it to
    // start with no school files and no user files. The school state is reloaded last, after the
    // environment and paths are set, so nothing from the previous test's school files remains.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_school = m_dir.filePath(QStringLiteral("school"));
        QDir().mkpath(m_school);
        // The school folder becomes the only system configuration folder, which is where the
        // school files are then found.
        qputenv("XDG_CONFIG_DIRS", m_school.toLocal8Bit());
        // User files live under home, apart from the school folder, so a test can tell which side
        // a value came from.
        setSettingsRoot(m_dir.filePath(QStringLiteral("home")));
        SettingsFilePath = defaultSettingsFilePath();
        // Cleared, so no scan options path set by an earlier test carries over.
        setScanOptionsFilePath({});
        setSettingsOpenedByHelper(false);
        reloadSchoolSettings();
    }

    void cleanup()
    {
        // Drops the school folder from the search path and reloads, so tests that run afterwards
        // see no school files.
        qunsetenv("XDG_CONFIG_DIRS");
        reloadSchoolSettings();
    }

    void withoutSchoolFilesNothingChanges()
    {
        // Non-default values go in first, so the comparisons show that the loaders reset both
        // records rather than leaving them as they were.
        Settings.ContrastScheme = 3;
        ScanOptions.HighlightStyle = 2;
        load();
        QCOMPARE(Settings.ContrastScheme, builtInSettings().ContrastScheme);
        QCOMPARE(Settings.ColorNames, builtInSettings().ColorNames);
        QCOMPARE(scanOptionsFileBytes(ScanOptions), scanOptionsFileBytes(builtInScanOptions()));
        QVERIFY(schoolLocks().locked.isEmpty());
        QVERIFY(settingsPanelsShown());
        QVERIFY(!QFile::exists(defaultSettingsFilePath())); // loading writes nothing
    }

    void schoolDefaultsForAUserWithoutFiles()
    {
        // The school record has ContrastScheme 2 and ScanSpeed 7. The scan options file gives only
        // two keys, so the others, OneSwitchStyle among them, stay built-in.
        writeSchool("tingolo.ini", schoolSettingsBytes(2, 7));
        writeSchool("scansione.ini", "HighlightStyle=1\nDwellChoose=5000\n");
        load();
        QCOMPARE(Settings.ContrastScheme, int16_t(2));
        QCOMPARE(Settings.ScanSpeed, int16_t(7));
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.DwellChoose, 5000);
        QCOMPARE(ScanOptions.OneSwitchStyle, builtInScanOptions().OneSwitchStyle);

        // The user's first save writes the school's values as the user's own.
        QVERIFY(SalvaImpostazioni().ok);
        // ContrastScheme is index 50 of the saved file, written as the number between two blanks:
        // 2 becomes " 2 ".
        QCOMPARE(lines(readAll(defaultSettingsFilePath()))[ContrastSchemeLine], QByteArray(" 2 "));
    }

    void usersOwnFilesWinWhenNotLocked()
    {
        writeSchool("tingolo.ini", schoolSettingsBytes(2, 7));
        writeSchool("scansione.ini", "HighlightStyle=1\nDwellChoose=5000\n");
        SettingsRecord mine = builtInSettings();
        mine.ContrastScheme = 1;
        QVERIFY(writeAll(defaultSettingsFilePath(), settingsBytes(mine, m_dir.filePath(QStringLiteral("scratch.ini")))));
        // A key the user's file lacks takes the school's default.
        QVERIFY(writeAll(defaultScanOptionsFilePath(), "HighlightStyle=2\n"));
        load();
        QCOMPARE(Settings.ContrastScheme, int16_t(1));
        // The user has a full settings file, so the school's 7 never reaches ScanSpeed, even
        // though the user's value is only the built-in one. Scan options behave differently:
        // DwellChoose comes from the school because the user's scan options file lacks that key.
        QCOMPARE(Settings.ScanSpeed, builtInSettings().ScanSpeed);
        QCOMPARE(ScanOptions.HighlightStyle, 2);
        QCOMPARE(ScanOptions.DwellChoose, 5000);
    }

    void lockedValuesWinAndAreSaved()
    {
        writeSchool("tingolo.ini", schoolSettingsBytes(2, 7));
        writeSchool("scansione.ini", "HighlightStyle=1\nSwitch1=F7\n");
        // A locked key the school's file does not give is locked at the built-in default.
        writeSchool("bloccate.ini", "# the school's choices\nBloccate=ContrastScheme, HighlightStyle,Switch1,DwellChoose\n");
        // The user's record differs from the school's in ContrastScheme, which is locked, and in
        // ScanSpeed, which is not, so each check below shows which rule won.
        SettingsRecord mine = builtInSettings();
        mine.ContrastScheme = 1;
        mine.ScanSpeed = 9;
        QVERIFY(writeAll(defaultSettingsFilePath(), settingsBytes(mine, m_dir.filePath(QStringLiteral("scratch.ini")))));
        // Each user key meets a different case. HighlightStyle and Switch1 are locked and present
        // in the school file, DwellChoose is locked but absent there, and StartOnPress is not
        // locked at all.
        QVERIFY(writeAll(defaultScanOptionsFilePath(), "HighlightStyle=2\nSwitch1=Return\nDwellChoose=8000\nStartOnPress=1\n"));
        load();
        QCOMPARE(Settings.ContrastScheme, int16_t(2));
        QCOMPARE(Settings.ScanSpeed, int16_t(9));
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.Switch1, int(Qt::Key_F7));
        // DwellChoose is locked at the built-in value, so the user's 8000 gives way even though
        // the school names no value.
        QCOMPARE(ScanOptions.DwellChoose, builtInScanOptions().DwellChoose);
        QCOMPARE(ScanOptions.StartOnPress, 1);

        // The bee writes the whole files, the locked values in them.
        QVERIFY(SalvaImpostazioni().ok);
        QVERIFY(SalvaOpzioniScansione().ok);
        const auto saved = lines(readAll(defaultSettingsFilePath()));
        // The save writes all 73 lines of the user's file, carrying the locked ContrastScheme 2
        // together with the user's own ScanSpeed 9.
        QCOMPARE(saved.size(), 73);
        QCOMPARE(saved[ContrastSchemeLine], QByteArray(" 2 "));
        QCOMPARE(saved[ScanSpeedLine], QByteArray(" 9 "));
        const QByteArray options = readAll(defaultScanOptionsFilePath());
        // The newline before each key makes the match a whole line, not the tail of a longer key
        // name.
        QVERIFY(options.contains("\nHighlightStyle=1\n"));
        QVERIFY(options.contains("\nSwitch1=F7\n"));
        QVERIFY(options.contains("\nStartOnPress=1\n"));
    }

    void lockedValuesSurviveTheHelpersReset()
    {
        writeSchool("scansione.ini", "HighlightStyle=1\nSpeakOnHighlight=2\n");
        // KeepWork is locked without a school value, so it is held at the built-in default.
        writeSchool("bloccate.ini", "Bloccate=HighlightStyle,KeepWork\n");
        QVERIFY(writeAll(defaultScanOptionsFilePath(), "KeepWork=1\nAcceptTime=500\n"));
        load();
        QCOMPARE(ScanOptions.KeepWork, 0); // locked at the default: the user's 1 gives way
        ScanOptions.HighlightStyle = 2;    // as a bug or a preset might
        // The reset is expected to return to the school's defaults with the locks applied, not to
        // the plain built-in record. SpeakOnHighlight keeps the school's 2, and the user's
        // AcceptTime 500 gives way to 0.
        resetScanningOptions();
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.SpeakOnHighlight, 2); // the school's default, not the built-in one
        QCOMPARE(ScanOptions.AcceptTime, 0);
        QCOMPARE(ScanOptions.KeepWork, 0);
    }

    void newProfileStartsFromTheSchool_data()
    {
        QTest::addColumn<QByteArray>("machineScan"); // the machine's own scansione.ini; null: none
        QTest::addColumn<int>("speak");
        QTest::newRow("no machine files") << QByteArray() << 0;
        // A value the machine's own scan options file gives also reaches the new profile.
        QTest::newRow("a machine file giving one key") << QByteArray("SpeakOnHighlight=2") << 2;
    }
    void newProfileStartsFromTheSchool()
    {
        QFETCH(QByteArray, machineScan);
        QFETCH(int, speak);
        writeSchool("tingolo.ini", schoolSettingsBytes(2, 7));
        writeSchool("scansione.ini", "HighlightStyle=1\nDwellChoose=5000\n");
        // A null QByteArray means no file at all, as distinct from an empty one.
        if (!machineScan.isNull())
            QVERIFY(writeAll(defaultScanOptionsFilePath(), machineScan));
        // The new profile should start from the school's values: ContrastScheme 2, HighlightStyle
        // 1 and DwellChoose 5000, as checked below.
        const ProfileResult anna = createProfile(QStringLiteral("Anna"));
        QVERIFY2(anna.ok, qPrintable(anna.error));
        useProfile(anna.profile);
        // Returns to no profile when the test leaves, even after a failed QCOMPARE returns early,
        // so later tests do not run under the new profile.
        const auto back = qScopeGuard([] { useProfile(std::nullopt); });
        QCOMPARE(Settings.ContrastScheme, int16_t(2));
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.DwellChoose, 5000);
        QCOMPARE(ScanOptions.SpeakOnHighlight, speak);
        QCOMPARE(ScanOptions.KeepWork, 1); // a profile keeps its work
    }

    void damagedSchoolSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("contrastScheme");
        QTest::addColumn<int>("scanSpeed");
        QTest::addColumn<int>("voiceSpeed");
        QTest::addColumn<QString>("log");

        // Every row starts from a good school file with ContrastScheme 3 and ScanSpeed 8 and then
        // damages some of it.
        auto good = lines(schoolSettingsBytes(3, 8));
        auto oneWrong = good;
        oneWrong[ScanSpeedLine] = "veloce";
        // With two bad lines the rest of the file is still read: ContrastScheme comes out as 3,
        // while ScanSpeed and VoiceSpeed keep their built-in values.
        oneWrong[VoiceSpeedLine] = " 99999999 "; // out of range
        const int builtInSpeed = builtInSettings().ScanSpeed, builtInVoice = builtInSettings().VoiceSpeed;
        QTest::newRow("wrong lines keep the built-in value, the others count")
            << joined(oneWrong) << 3 << builtInSpeed << builtInVoice << QStringLiteral("2 wrong lines ignored");
        // The file has the right count of 73 lines, but none is readable. Rows that expect
        // ContrastScheme 0 expect the whole file to be refused and logged as "not read".
        QList<QByteArray> allWrong(73, QByteArray("???"));
        QTest::newRow("every line wrong") << joined(allWrong) << 0 << builtInSpeed << builtInVoice
                                          << QStringLiteral("not read");
        auto mostlyWrong = good;
        // Odd indexes 1 to 29 are colour lines, with the names at the even indexes, so i takes 15
        // values. With that many bad numbers the file is refused as a whole instead of being read
        // line by line.
        for (int i = 1; i < 30; i += 2)
            mostlyWrong[i] = "x"; // fifteen of the twenty colours: 15 of the 28 numbers
        QTest::newRow("most numbers wrong") << joined(mostlyWrong) << 0 << builtInSpeed << builtInVoice
                                            << QStringLiteral("not read");
        // Only the first 40 of the 73 lines.
        QTest::newRow("too short to be a settings file")
            << joined(good.mid(0, 40)) << 0 << builtInSpeed << builtInVoice << QStringLiteral("not read");
        // 5000 NUL bytes, which hold no line end at all.
        QTest::newRow("binary garbage") << QByteArray(5000, '\0') << 0 << builtInSpeed << builtInVoice
                                        << QStringLiteral("not read");
    }

    void damagedSchoolSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, contrastScheme);
        QFETCH(int, scanSpeed);
        QFETCH(int, voiceSpeed);
        QFETCH(QString, log);
        writeSchool("tingolo.ini", file);
        // One log line, no more.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        CaricaImpostazioni();
        QCOMPARE(Settings.ContrastScheme, int16_t(contrastScheme));
        QCOMPARE(Settings.ScanSpeed, int16_t(scanSpeed));
        QCOMPARE(Settings.VoiceSpeed, int16_t(voiceSpeed));
        // Read from the file (which drops the leading blank), or the built-in word.
        QCOMPARE(Settings.ColorNames[0], contrastScheme ? QStringLiteral("Rosso") : builtInSettings().ColorNames[0]);
    }

    void damagedSchoolScanOptions()
    {
        // Five lines are wrong: HighlightStyle=9 is refused, "nonsense" has no "=", MadeUpKey is
        // unknown, the 10000-character line of x is bad, and Switch2 names no key. The "# fine"
        // comment is not counted, and the DwellChoose line with its CR LF end still reads as 4000.
        writeSchool("scansione.ini", "HighlightStyle=9\nnonsense\nMadeUpKey=1\nDwellChoose=4000\r\n# fine\n"
                                     + QByteArray(10000, 'x') + "\nSwitch2=NoSuchKey\n");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("5 wrong lines ignored")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.DwellChoose, 4000);
        // A refused value leaves the built-in one in place.
        QCOMPARE(ScanOptions.HighlightStyle, builtInScanOptions().HighlightStyle);
        QCOMPARE(ScanOptions.Switch2, builtInScanOptions().Switch2);
    }

    void locksFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("locked");
        QTest::addColumn<bool>("panels");
        QTest::addColumn<QStringList>("logs");

        // The file opens with a UTF-8 byte order mark and a comment. Names are trimmed of blanks
        // and tabs, the empty entry between two commas is skipped, and CR LF line ends are
        // accepted.
        QTest::newRow("names with blanks, a comment, Windows line ends")
            << QByteArray("\xEF\xBB\xBF# scuola\r\nBloccate= ContrastScheme ,\tInputMode,,HighlightWidth \r\n")
            << QStringList{"ContrastScheme", "InputMode", "HighlightWidth"} << true << QStringList{};
        // Names match case-sensitively: contrastscheme, Colori and CartelleDisegni are the three
        // unknown ones, and they are reported in a single warning.
        QTest::newRow("unknown names: one line")
            << QByteArray("Bloccate=ContrastScheme,contrastscheme,Colori,CartelleDisegni\n")
            << QStringList{"ContrastScheme"} << true << QStringList{"3 unknown names ignored"};
        // ScanSpeed appears three times over two Bloccate lines, so it is repeated twice, and the
        // locks from both lines add up.
        QTest::newRow("a name twice: one line, locked once")
            << QByteArray("Bloccate=ScanSpeed,ScanSpeed\nBloccate=ScanSpeed,Switch1\n")
            << QStringList{"ScanSpeed", "Switch1"} << true << QStringList{"2 names given more than once"};
        QTest::newRow("panels hidden") << QByteArray("Pannelli=0\n") << QStringList{} << false << QStringList{};
        // Blanks around "=" are allowed.
        QTest::newRow("panels shown") << QByteArray("Pannelli = 1\n") << QStringList{} << true << QStringList{};
        // Any value other than 0 or 1 leaves the panels shown, which is also what an empty file
        // gives.
        QTest::newRow("a wrong Pannelli keeps them shown")
            << QByteArray("Pannelli=no\n") << QStringList{} << true << QStringList{"Pannelli must be 0 or 1"};
        // A misspelt key and a line without "=" each log their own warning and lock nothing.
        QTest::newRow("lines that are not ours")
            << QByteArray("Blocate=ScanSpeed\njust words\n") << QStringList{} << true
            << QStringList{"unknown key ignored", "without \"=\""};
        QTest::newRow("empty file") << QByteArray() << QStringList{} << true << QStringList{};
    }

    void locksFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, locked);
        QFETCH(bool, panels);
        QFETCH(QStringList, logs);
        for (const QString &log : logs)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // Parses bytes directly, with no file and no reload involved.
        const SchoolLocks locks = parseSchoolLocks(file);
        QCOMPARE(sorted(locks.locked.values()), sorted(locked));
        QCOMPARE(locks.panels, panels);
    }

    void tenThousandNames()
    {
        // Every lockable name many times over and thousands of unknown ones: each kind logged
        // once, every known name locked.
        const QStringList known = lockableNames();
        QByteArrayList names;
        // Each pass adds one known and one unknown name, so the loop stops at exactly 10000 names
        // after 5000 passes. That gives 5000 unknown names, which the 5\d{3} pattern accepts, and
        // every known name repeated many times.
        for (int i = 0; names.size() < 10000; ++i) {
            names << known[i % known.size()].toLatin1();
            names << "Sconosciuto" + QByteArray::number(i);
        }
        // The warning must start with the count and then list the unknown names in the order
        // given, Sconosciuto0 first.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^School locks: 5\\d{3} unknown names ignored: Sconosciuto0, ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names given more than once")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        writeSchool("bloccate.ini", "Bloccate=" + names.join(',') + "\n");
        QCOMPARE(sorted(schoolLocks().locked.values()), sorted(known));
        // UndoInScan is expected among lockableNames, and isLocked must report it as locked.
        QVERIFY(isLocked(QStringLiteral("UndoInScan")));
    }

    void shippedExamplesReadAsTheySay()
    {
        // The example files shipped with the package are copied in directly rather than through
        // writeSchool, so reloadSchoolSettings is called once after all three.
        for (const char *name : {"tingolo.ini", "scansione.ini", "bloccate.ini"})
            QVERIFY(writeAll(schoolFile(name), readAll(QStringLiteral(FIXTURES_DIR "/../packaging/examples/") + QLatin1String(name))));
        reloadSchoolSettings();
        // The shipped examples must load without a single warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        load();
        QCOMPARE(Settings.ColorCount, int16_t(8));
        QCOMPARE(Settings.VoiceEnabled, true);
        QCOMPARE(Settings.ContrastScheme, int16_t(2));
        // A trailing blank in a colour name survives loading; only leading blanks are dropped.
        QCOMPARE(Settings.ColorNames[1], QStringLiteral("Giallo "));
        QCOMPARE(ScanOptions.HighlightStyle, 2);
        QCOMPARE(ScanOptions.KeepWork, 1);
        QCOMPARE(sorted(schoolLocks().locked.values()),
                 sorted({"ContrastScheme", "HighlightStyle", "ProtectExit", "KeepWork"}));
        QVERIFY(settingsPanelsShown());
    }

    void namesAreTheDocumentedOnes()
    {
        QCOMPARE(settingsLineNames(),
                 (QStringList{"ColorCount", "PaletteColors", "ColorNames", "ScanColor", "InputMode", "ScanSpeed",
                              "FillWholeRegion", "SoundsEnabled", "VoiceEnabled", "VoiceIndex", "VoiceSpeed",
                              "PaletteBarPosition", "ContrastScheme", "ColorWavFiles", "UseWavFiles"}));
        // The check expects every lockable name to be either a settings line name or a scan option
        // key, so the two counts must add up.
        QCOMPARE(lockableNames().size(), settingsLineNames().size() + qsizetype(scanOptionKeys().size()));
    }

    void everyTingoloLineCanBeLocked()
    {
        // Each name locks its own field and no other.
        SettingsRecord school = builtInSettings();
        // Every field differs from the built-in record, so a lock on any name changes at least one
        // line of the user's result.
        school.ColorCount = 11;
        school.PaletteColors[3] = 12345;
        school.ColorNames[3] = QStringLiteral("ocra");
        school.ScanColor = 65280;
        school.InputMode = 2;
        school.ScanSpeed = 6;
        school.FillWholeRegion = true;
        school.SoundsEnabled = false;
        school.VoiceEnabled = true;
        school.VoiceIndex = 3;
        school.VoiceSpeed = 150;
        school.PaletteBarPosition = 2;
        school.ContrastScheme = 1;
        school.ColorWavFiles[5] = QStringLiteral("ocra.wav");
        school.UseWavFiles = true;
        writeSchool("tingolo.ini", settingsBytes(school, m_dir.filePath(QStringLiteral("scratch.ini"))));
        // The user's file is the built-in record, so any line that differs from it after loading
        // came from the school.
        QVERIFY(writeAll(defaultSettingsFilePath(), settingsBytes(builtInSettings(), m_dir.filePath(QStringLiteral("scratch.ini")))));
        // Both as a load and a save give them back (the names' leading blanks go).
        CaricaImpostazioni();
        const QList<QByteArray> userLines = lines(settingsBytes(Settings, m_dir.filePath(QStringLiteral("out.ini"))));
        // schoolSettings() is the school record as loaded, so its colour names have already lost
        // their leading blanks, just like the user's lines read from file.
        const QList<QByteArray> schoolLines = lines(settingsBytes(schoolSettings(), m_dir.filePath(QStringLiteral("out.ini"))));
        for (const QString &name : settingsLineNames()) {
            writeSchool("bloccate.ini", "Bloccate=" + name.toLatin1() + "\n");
            CaricaImpostazioni();
            const QList<QByteArray> got = lines(settingsBytes(Settings, m_dir.filePath(QStringLiteral("out.ini"))));
            int fromSchool = 0;
            // Each of the 73 lines must either match the school's line where the school differs
            // from the user, or match the user's own line. fromSchool counts the first kind.
            for (int i = 0; i < 73; ++i) {
                if (schoolLines[i] != userLines[i] && got[i] == schoolLines[i])
                    ++fromSchool;
                else
                    QVERIFY2(got[i] == userLines[i], qPrintable(name + QStringLiteral(": line %1").arg(i)));
            }
            // At least one line must come from the school; otherwise the lock had no effect.
            QVERIFY2(fromSchool >= 1, qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchoolSettings)
#include "tst_schoolsettings.moc"
