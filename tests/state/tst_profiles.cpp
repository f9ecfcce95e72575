// Children's profiles: folder names made safely from any name, the listing that survives
// whatever the profiles folder holds, and each profile's own settings files.
#include "FileBytes.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects the names in the listing's order, so one comparison checks both which profiles were
// listed and how they were sorted.
QStringList names(const QList<Profile> &profiles)
{
    QStringList out;
    for (const Profile &p : profiles)
        out << p.name;
    return out;
}

} // namespace

class TestProfiles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Runs before each test. A fresh temporary folder becomes the settings root and no profile is
    // in use, so profiles made by one test never reach the next.
    void init()
    {
        // Inside the build tree: the trash is on the same disk.
        m_dir = std::make_unique<QTemporaryDir>(QDir::current().filePath(QStringLiteral("profiles-XXXXXX")));
        QVERIFY(m_dir->isValid());
        // The root is set before the profile is reset, so the reset already reads this test's
        // empty folder.
        setSettingsRoot(m_dir->path());
        useProfile(std::nullopt);
    }
    // Leaves no profile in use after each test, so the global Settings and ScanOptions paths point
    // back at the machine's files before the next test replaces the root.
    void cleanup() { useProfile(std::nullopt); }

    // Names in any script pass through unchanged once trimmed. Separators and the characters
    // Windows forbids become underscores, control characters vanish, and leading and trailing dots
    // and blanks are dropped. A Windows device name gets a trailing underscore, and a name with
    // nothing usable left gives an empty folder.
    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "Anna" << "Anna";
        QTest::newRow("blanks around") << "  Luca Bianchi  " << "Luca Bianchi";
        QTest::newRow("accents") << "Niccolò" << "Niccolò";
        QTest::newRow("greek") << "Αλέξανδρος" << "Αλέξανδρος";
        QTest::newRow("arabic") << "مريم" << "مريم";
        QTest::newRow("chinese") << "小明" << "小明";
        QTest::newRow("emoji") << "Sole 🌞" << "Sole 🌞";
        QTest::newRow("slashes") << "a/b\\c" << "a_b_c";
        // The expected folder holds no slash and no "..", so a name cannot climb out of the
        // profiles folder.
        QTest::newRow("climbing up") << "../../etc" << "_._etc";
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("leading dots") << "...nascosto" << "nascosto";
        QTest::newRow("trailing dots and blanks") << "Ugo. . " << "Ugo";
        // Tab, newline and the other control character are removed rather than replaced, so the
        // letters close up into "Aldo".
        QTest::newRow("control characters") << QStringLiteral("Al\tdo\n\x01") << "Aldo";
        // Each of the eight forbidden characters becomes one underscore: one after "a", one after
        // "b", and five for the run that follows "c".
        QTest::newRow("what Windows refuses") << "a:b*c?\"<>|" << "a_b_c_____";
        QTest::newRow("a device name on Windows") << "con" << "con_";
        QTest::newRow("blanks only") << "   " << "";
        // The slash alone leaves nothing usable once the blanks are trimmed, so the expected
        // folder is empty, just as for blanks only.
        QTest::newRow("marks only") << " / " << "";
        QTest::newRow("empty") << "" << "";
        // 300 letters: cut to 64 bytes; two-byte letters never cut in half, four-byte emoji neither.
        QTest::newRow("300 letters") << QString(300, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
        // U+00E8 takes two bytes in UTF-8, so a 64-byte limit holds exactly 32 of them and never
        // half of one.
        QTest::newRow("300 two-byte letters") << QString(300, QChar(0xE8)) << QString(32, QChar(0xE8));
        // 62 one-byte letters plus a four-byte emoji make 66 bytes. The emoji cannot fit whole in
        // the two bytes left, so it is dropped entirely.
        QTest::newRow("emoji at the cut") << QString(62, QLatin1Char('x')) + QStringLiteral("🌞")
                                          << QString(62, QLatin1Char('x'));
        // The cut at 64 bytes leaves 63 letters and a blank. The trailing blank is then stripped,
        // which leaves 63 letters.
        QTest::newRow("blank at the cut") << QString(63, QLatin1Char('x')) + QStringLiteral(" yy")
                                          << QString(63, QLatin1Char('x'));
    }
    // Besides the exact folder, every row checks the rules any folder must keep: at most
    // MaxProfileFolderBytes of UTF-8, no "..", and no slash.
    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        const QString made = profileFolderName(name);
        QCOMPARE(made, folder);
        QVERIFY(made.toUtf8().size() <= MaxProfileFolderBytes);
        QVERIFY(!made.contains(QStringLiteral("..")));
        QVERIFY(!made.contains(QLatin1Char('/')));
    }

    // A new profile's tingolo.ini is a byte-for-byte copy of the machine's. Its scansione.ini
    // keeps the machine's scanning options but with KeepWork at 1, and profilo.ini records the
    // name.
    void createdProfileStartsFromTheMachinesSettingsAndKeepsWork()
    {
        // The machine's files, as a helper left them.
        QVERIFY(CreaCartelleImpostazioni().ok);
        // A value other than the default makes the copy check meaningful, since a default file
        // would match any default copy.
        Settings.ContrastScheme = 1;
        QVERIFY(SalvaImpostazioni().ok);
        QVERIFY(writeAll(defaultScanOptionsFilePath(), "HighlightWidth=12\n"));
        // Captured before the profile is made, so it can be compared with both the copy and the
        // untouched original.
        const QByteArray machineSettings = readAll(defaultSettingsFilePath());

        const ProfileResult made = createProfile(QStringLiteral("Giulia"));
        QVERIFY2(made.ok, qPrintable(made.error));
        QCOMPARE(made.profile.name, QStringLiteral("Giulia"));
        const QString folder = profilePath(made.profile);
        QCOMPARE(folder, profilesFolder() + QStringLiteral("/Giulia"));
        QCOMPARE(readAll(folder + QStringLiteral("/tingolo.ini")), machineSettings);
        const ScanOptionsRecord options = parseScanOptions(readAll(folder + QStringLiteral("/scansione.ini")));
        QCOMPARE(options.HighlightWidth, 12);
        // KeepWork is 1 in the profile even though the machine's own file still reads 0 below.
        QCOMPARE(options.KeepWork, 1);
        QCOMPARE(readAll(folder + QStringLiteral("/profilo.ini")), QByteArray("Nome=Giulia\n"));
        // The machine's files are untouched.
        QCOMPARE(readAll(defaultSettingsFilePath()), machineSettings);
        QCOMPARE(parseScanOptions(readAll(defaultScanOptionsFilePath())).KeepWork, 0);
    }

    // Saving while Anna is in use writes only into Anna's folder, and the machine's default files
    // are never created. Switching profiles reloads the globals from the new profile's own files.
    void profilesHaveTheirOwnFilesAndTheBeeSavesOnlyThose()
    {
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        const Profile bea = createProfile(QStringLiteral("Bea")).profile;
        // useProfile repoints SettingsFilePath at the profile folder and loads its options, so
        // KeepWork is already 1 before anything is saved.
        useProfile(anna);
        QCOMPARE(SettingsFilePath, profilePath(anna) + QStringLiteral("/tingolo.ini"));
        QCOMPARE(ScanOptions.KeepWork, 1);
        Settings.ContrastScheme = 1;
        Settings.InputMode = 1;
        ScanOptions.HighlightWidth = 20;
        QVERIFY(SalvaImpostazioni().ok);
        QVERIFY(SalvaOpzioniScansione().ok);
        // The temporary root starts empty, so a file here could only have come from the saves
        // above.
        QVERIFY(!QFile::exists(defaultSettingsFilePath()));
        QVERIFY(!QFile::exists(defaultScanOptionsFilePath()));

        useProfile(bea);
        // Switching to Bea reads Bea's own files back, not Anna's values still held in memory.
        QCOMPARE(Settings.ContrastScheme, int16_t(0));
        QCOMPARE(ScanOptions.HighlightWidth, 0);
        useProfile(anna);
        QCOMPARE(Settings.ContrastScheme, int16_t(1));
        QCOMPARE(Settings.InputMode, int16_t(1));
        QCOMPARE(ScanOptions.HighlightWidth, 20);
        // Back to the machine's own files, at the very path as without profiles.
        useProfile(std::nullopt);
        QCOMPARE(SettingsFilePath, defaultSettingsFilePath());
        QCOMPARE(scanOptionsFilePath(), defaultScanOptionsFilePath());
        // The machine's files were never saved during this test, so the globals come back as
        // ContrastScheme 0 and KeepWork 0.
        QCOMPARE(Settings.ContrastScheme, int16_t(0));
        QCOMPARE(ScanOptions.KeepWork, 0);
    }

    // Given a source profile, createProfile copies that profile's settings instead of the
    // machine's, but it still forces KeepWork to 1.
    void aNewProfileCanStartFromAnothersSettings()
    {
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        useProfile(anna);
        // Both values are saved in Anna. The copy then shows one carried over (ScanSpeed 9) and
        // one overridden (KeepWork back to 1).
        Settings.ScanSpeed = 9;
        ScanOptions.KeepWork = 0;
        QVERIFY(SalvaImpostazioni().ok && SalvaOpzioniScansione().ok);
        useProfile(std::nullopt);
        const ProfileResult copy = createProfile(QStringLiteral("Carlo"), anna);
        QVERIFY(copy.ok);
        useProfile(copy.profile);
        QCOMPARE(Settings.ScanSpeed, int16_t(9));
        QCOMPARE(ScanOptions.KeepWork, 1); // every new profile keeps the work

        // Copying into the profile in use reloads it: the bee must not write the old values back.
        const Profile bea = createProfile(QStringLiteral("Bea")).profile;
        // Bea's ScanSpeed is 4. Reading 4 right after copying into Carlo, the profile in use,
        // shows the globals were reloaded rather than left at 9.
        QVERIFY(copyProfileSettings(bea, copy.profile).ok);
        QCOMPARE(Settings.ScanSpeed, int16_t(4));
    }

    // "said" is only a fragment the message must hold. Names whose folder would be empty are
    // refused outright. A name whose folder clashes with an existing profile's is refused with
    // that profile's name, whether the clash comes from case, from character substitution or from
    // the 64-byte cut.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said"); // part of the message
        QTest::newRow("empty") << "" << "" << "non si può usare";
        QTest::newRow("dots") << "" << ".." << "non si può usare";
        QTest::newRow("same name") << "Anna" << "Anna" << "troppo simile a «Anna»";
        QTest::newRow("same name, other case") << "Anna" << "ANNA" << "troppo simile a «Anna»";
        QTest::newRow("same folder") << "a/b" << "a_b" << "troppo simile a «a/b»";
        // 300 and 200 letters are both cut to the same 64 letters, so the folders would clash.
        QTest::newRow("same first 64 bytes") << QString(300, QLatin1Char('x')) << QString(200, QLatin1Char('x'))
                                              << "troppo simile";
    }
    void refusedNames()
    {
        QFETCH(QString, existing);
        QFETCH(QString, name);
        QFETCH(QString, said);
        // An empty "existing" means no profile is made first.
        if (!existing.isEmpty())
            QVERIFY(createProfile(existing).ok);
        // The folder's contents must match before and after, so a refusal leaves no half-made
        // folder behind.
        const QStringList before = QDir(profilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const ProfileResult made = createProfile(name);
        QVERIFY(!made.ok);
        QVERIFY2(made.error.contains(said), qPrintable(made.error));
        QCOMPARE(QDir(profilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A plain file where the folder would go blocks creation, is not listed as a profile, and is
    // left unchanged.
    void aFileWhereTheFolderWouldGoIsAClash()
    {
        QVERIFY(QDir().mkpath(profilesFolder()));
        QVERIFY(writeAll(profilesFolder() + QStringLiteral("/Anna"), "non una cartella"));
        QVERIFY(!createProfile(QStringLiteral("Anna")).ok);
        QVERIFY(listProfiles().isEmpty()); // a file is no profile
        QCOMPARE(readAll(profilesFolder() + QStringLiteral("/Anna")), QByteArray("non una cartella"));
    }

    // The two-digit, zero-padded numbers keep every name, and so every folder, distinct. Only the
    // limit can then refuse the next profile.
    void theFiftyFirstIsRefused()
    {
        for (int i = 0; i < MaxProfiles; ++i)
            QVERIFY(createProfile(QStringLiteral("Bambino %1").arg(i, 2, 10, QLatin1Char('0'))).ok);
        const ProfileResult made = createProfile(QStringLiteral("Ultimo"));
        QVERIFY(!made.ok);
        QVERIFY(made.error.contains(QStringLiteral("50")));
        QCOMPARE(listProfiles().size(), MaxProfiles);
    }

    // Whatever a profiles folder holds, the listing goes on: a row makes one odd entry beside
    // a good profile "Zeno".
    void listingSurvivesOddFolders_data()
    {
        QTest::addColumn<QByteArray>("profileFile"); // profilo.ini of folder "odd"; "-": none, "/": a folder
        QTest::addColumn<QString>("shown");          // the odd profile's name; empty: not listed
        QTest::newRow("no profilo.ini") << QByteArray("-") << "odd";
        QTest::newRow("profilo.ini is a folder") << QByteArray("/") << "odd";
        QTest::newRow("empty profilo.ini") << QByteArray() << "odd";
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe\x01Nome", 9) << "odd";
        QTest::newRow("not UTF-8") << QByteArray("Nome=Caf\xe9\n") << "odd";
        QTest::newRow("empty name") << QByteArray("Nome=   \n") << "odd";
        QTest::newRow("too long") << "Nome=X\n" + QByteArray(100 * 1024, '#') << "odd";
        QTest::newRow("CRLF and BOM") << QByteArray("\xEF\xBB\xBFNome=Élodie\r\n") << "Élodie";
        QTest::newRow("emoji") << QByteArray("Nome=Sole 🌞\n") << "Sole 🌞";
        QTest::newRow("name sorts first") << QByteArray("Nome=anna\n") << "anna";
    }
    // Each row adds the folder "odd" beside Zeno. When profilo.ini gives no usable name, because
    // it is missing, a folder, empty, not UTF-8, blank or oversized, the folder name is shown
    // instead. A BOM and CRLF are tolerated.
    void listingSurvivesOddFolders()
    {
        QFETCH(QByteArray, profileFile);
        QFETCH(QString, shown);
        QVERIFY(createProfile(QStringLiteral("Zeno")).ok);
        const QString odd = profilesFolder() + QStringLiteral("/odd");
        QVERIFY(QDir().mkpath(odd));
        if (profileFile == "/")
            QVERIFY(QDir().mkpath(odd + QStringLiteral("/profilo.ini")));
        else if (profileFile != "-")
            QVERIFY(writeAll(odd + QStringLiteral("/profilo.ini"), profileFile));
        // A folder without profilo.ini is still listed, so the hidden folder is left out only for
        // its leading dot. The stray file is left out for not being a folder.
        QVERIFY(writeAll(profilesFolder() + QStringLiteral("/stray.txt"), "not a profile"));
        QVERIFY(QDir().mkpath(profilesFolder() + QStringLiteral("/.hidden")));

        const QList<Profile> profiles = listProfiles();
        // The expected order puts lowercase "anna" before "Zeno", which plain code-point order
        // would reverse.
        QCOMPARE(names(profiles), (QStringList{shown, QStringLiteral("Zeno")}));
        QCOMPARE(profiles.front().folder, QStringLiteral("odd"));
        // findProfile matches the shown name whatever its case: the upper-cased name still finds
        // the folder "odd".
        QCOMPARE(findProfile(shown.toUpper())->folder, QStringLiteral("odd"));
    }

    // An "Immagine=" line is accepted only when it names an existing, non-hidden regular file
    // right inside the profile's own folder. Otherwise the picture is empty.
    void picturesOnlyInsideTheProfileFolder_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own picture") << QByteArray("Immagine=immagine.png") << true;
        QTest::newRow("missing file") << QByteArray("Immagine=altro.png") << false;
        QTest::newRow("climbing up") << QByteArray("Immagine=../Zeno/immagine.png") << false;
        QTest::newRow("absolute path") << QByteArray("Immagine=/etc/passwd") << false;
        QTest::newRow("hidden") << QByteArray("Immagine=.immagine.png") << false;
        QTest::newRow("a folder") << QByteArray("Immagine=lavori") << false;
    }
    void picturesOnlyInsideTheProfileFolder()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        const Profile zeno = createProfile(QStringLiteral("Zeno")).profile;
        // setProfilePicture stores the bytes as immagine.png in the profile folder and returns the
        // profile with that full path.
        const ProfileResult pictured = setProfilePicture(zeno, "PNG bytes");
        QVERIFY(pictured.ok);
        QCOMPARE(pictured.profile.picture, profilePath(zeno) + QStringLiteral("/immagine.png"));
        QCOMPARE(readAll(pictured.profile.picture), QByteArray("PNG bytes"));
        QVERIFY(QDir().mkpath(profilePath(zeno) + QStringLiteral("/lavori")));
        QVERIFY(writeAll(profilePath(zeno) + QStringLiteral("/.immagine.png"), "x"));
        // profilo.ini is rewritten after the picture is set, so findProfile reads the row's
        // Immagine line rather than the one setProfilePicture wrote.
        QVERIFY(writeAll(profilePath(zeno) + QStringLiteral("/profilo.ini"), "Nome=Zeno\n" + line + "\n"));
        const QString picture = findProfile(QStringLiteral("Zeno"))->picture;
        QCOMPARE(picture.isEmpty(), !accepted);
    }

    // A rename changes only the shown name: the folder stays "Anna" and the picture path stays
    // with it.
    void renameKeepsTheFolderAndRefusesAClash()
    {
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        QVERIFY(createProfile(QStringLiteral("Bea")).ok);
        QVERIFY(setProfilePicture(anna, "png").ok);
        const ProfileResult renamed = renameProfile(anna, QStringLiteral("Annina"));
        QVERIFY(renamed.ok);
        QCOMPARE(renamed.profile.folder, QStringLiteral("Anna"));
        QCOMPARE(renamed.profile.picture, profilePath(anna) + QStringLiteral("/immagine.png"));
        QCOMPARE(names(listProfiles()), (QStringList{QStringLiteral("Annina"), QStringLiteral("Bea")}));
        // Its own old name or a case change is no clash with itself.
        QVERIFY(renameProfile(anna, QStringLiteral("ANNA")).ok);
        // The clash check is case-insensitive against other profiles, and the message names the
        // other profile as it is written, «Bea».
        const ProfileResult clash = renameProfile(anna, QStringLiteral("bea"));
        QVERIFY(!clash.ok);
        QVERIFY(clash.error.contains(QStringLiteral("«Bea»")));
        // " / " would make an empty folder name, so it is refused just as createProfile refuses
        // it.
        QVERIFY(!renameProfile(anna, QStringLiteral(" / ")).ok);
        // The failed renames leave the last accepted name, "ANNA", in place.
        QCOMPARE(names(listProfiles()), (QStringList{QStringLiteral("ANNA"), QStringLiteral("Bea")}));
    }

    // removeProfile refuses the profile in use and keeps its folder. Any other profile's folder is
    // moved whole into the trash under the data location.
    void removeGoesToTheTrashButNeverTheProfileInUse()
    {
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        const Profile bea = createProfile(QStringLiteral("Bea")).profile;
        useProfile(anna);
        const SaveResult refused = removeProfile(anna);
        QVERIFY(!refused.ok);
        QVERIFY(refused.error.contains(QStringLiteral("«Anna»")));
        QVERIFY(QFileInfo(profilePath(anna)).isDir());

        // A new account has no data folder yet: the trash is made there, not in the current folder.
        const QString data = m_dir->filePath(QStringLiteral("new-account/.local/share"));
        // XDG_DATA_HOME points at a path that does not exist yet, so the removal has to create the
        // trash folders there.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        const SaveResult removed = removeProfile(bea);
        QVERIFY2(removed.ok, qPrintable(removed.error));
        QVERIFY(!QFileInfo::exists(profilePath(bea)));
        QVERIFY(QFileInfo(data + QStringLiteral("/Trash/files/Bea/profilo.ini")).isFile());
        QVERIFY(!QFileInfo::exists(QStringLiteral("files")));
        QCOMPARE(names(listProfiles()), QStringList{QStringLiteral("Anna")});
        // Once the folder has gone, a second removal fails instead of succeeding quietly.
        QVERIFY(!removeProfile(bea).ok); // gone already
        // Unset so the following tests use the usual data location.
        qunsetenv("XDG_DATA_HOME");
    }

    // If the profile in use loses its folder, SalvaImpostazioni fails with tingolo.ini in its
    // message and does not fall back to the machine's default path.
    void aProfileRemovedMeanwhileFailsItsSaveLoudly()
    {
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        useProfile(anna);
        QVERIFY(QDir(profilePath(anna)).removeRecursively());
        const SaveResult saved = SalvaImpostazioni();
        QVERIFY(!saved.ok);
        QVERIFY(saved.error.contains(QStringLiteral("tingolo.ini")));
        QVERIFY(!QFile::exists(defaultSettingsFilePath())); // nothing written elsewhere instead
    }
};

QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_profiles.moc"
