// The settings record and its 73-line file: defaults, the exact bytes written, and every
// kind of bad file falling back to the full defaults.
#include "FullDisk.h"
#include "OrdinaryUser.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Returns empty bytes both for a file that cannot be opened and for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing. A failed open records a test failure through QVERIFY, which returns
// from this helper only, so the calling test carries on to its own checks.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The 73 lines of the default fixture without their CR LF ends, ready for one line to be changed.
QList<QByteArray> defaultLines()
{
    QList<QByteArray> lines = readAll(QStringLiteral(TESTS_DIR "/fixtures/default-tingolo.ini")).split('\n');
    lines.removeLast(); // after the last CR LF
    for (QByteArray &l : lines)
        l.chop(1); // CR
    return lines;
}

// Puts CR LF after every line, the last one included, as the settings file has them.
QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// Compares the global record field by field with a freshly reset one, then puts the loaded record
// back, so the check leaves Settings as it found it.
bool settingsAreDefaults()
{
    const SettingsRecord loaded = Settings;
    ImpostazioniPredefinite();
    const SettingsRecord &d = Settings;
    const bool same = loaded.ColorCount == d.ColorCount && loaded.PaletteColors == d.PaletteColors
        && loaded.ColorNames == d.ColorNames && loaded.ColorWavFiles == d.ColorWavFiles
        && loaded.ScanColor == d.ScanColor && loaded.InputMode == d.InputMode
        && loaded.ScanSpeed == d.ScanSpeed && loaded.FillWholeRegion == d.FillWholeRegion
        && loaded.SoundsEnabled == d.SoundsEnabled && loaded.VoiceEnabled == d.VoiceEnabled
        && loaded.UseWavFiles == d.UseWavFiles && loaded.VoiceIndex == d.VoiceIndex
        && loaded.VoiceSpeed == d.VoiceSpeed && loaded.PaletteBarPosition == d.PaletteBarPosition
        && loaded.ContrastScheme == d.ContrastScheme;
    Settings = loaded;
    return same;
}

// Something that is not a default in every field the loader reads early.
void scribbleOverSettings()
{
    // A load that falls back must replace all four values, so a loader that leaves the record
    // alone fails settingsAreDefaults.
    Settings.ColorCount = 17;
    Settings.ColorNames[0] = QStringLiteral("scarabocchio");
    Settings.InputMode = 2;
    Settings.UseWavFiles = true;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;

private slots:
    // Each test gets an empty root. QTemporaryDir lives for the whole object, so it is emptied and
    // remade here, and the settings path is recomputed from it.
    void init()
    {
        QVERIFY(m_root.isValid());
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        setSettingsRoot(m_root.path());
        SettingsFilePath = defaultSettingsFilePath();
    }

    void firstStartUsesDefaultsAndCreatesNothing()
    {
        // Scribbled first, so the defaults must come from the load itself.
        scribbleOverSettings();
        CaricaImpostazioni();
        QVERIFY(settingsAreDefaults());
        QCOMPARE(Settings.ColorCount, int16_t(6));
        // The built-in names keep a leading blank, as the fixture's lines do. ColorWavFiles has 21
        // entries, with index 20 the last.
        QCOMPARE(Settings.ColorNames[0], QStringLiteral(" Rosso"));
        QCOMPARE(Settings.ColorWavFiles[20], QStringLiteral("Nessuna"));
        // Loading with no file creates no folder.
        QVERIFY(!QFileInfo::exists(makerSettingsFolder()));
    }

    // The fixtures are the default record in the file's line forms (« 6 », « 255 », " Rosso",
    // ...; 73 lines, CR LF, Windows-1252) and the five-line readme, as bytes, not made by this code.
    void defaultSaveWritesTheExactFileAndReadme()
    {
        ImpostazioniPredefinite();
        const SaveResult r = SalvaImpostazioni();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readAll(SettingsFilePath), readAll(QStringLiteral(TESTS_DIR "/fixtures/default-tingolo.ini")));
        QCOMPARE(readAll(readmeFilePath()), readAll(QStringLiteral(TESTS_DIR "/fixtures/default-leggimi.txt")));
        // Saving creates the program's folder.
        QVERIFY(QFileInfo(programSettingsFolder()).isDir());
        // Only the file itself is left behind: no half-written copies.
        QCOMPARE(QDir(programSettingsFolder()).entryList(QDir::Files), QStringList{"tingolo.ini"});
    }

    void saveLoadSaveDropsOnlyLeadingBlanks()
    {
        ImpostazioniPredefinite();
        QVERIFY(SalvaImpostazioni().ok);
        scribbleOverSettings();
        CaricaImpostazioni();
        // Read back from the file, the first name loses its leading blank.
        QCOMPARE(Settings.ColorNames[0], QStringLiteral("Rosso"));
        QCOMPARE(Settings.ColorNames[1], QStringLiteral("Giallo ")); // trailing blank kept
        QVERIFY(SalvaImpostazioni().ok);

        QList<QByteArray> expected = defaultLines();
        // The count is at index 0, and each colour sits at an odd index just before its name, so
        // names are at indexes 2, 4, up to 40. For example, i = 0 gives index 2, where " Rosso"
        // becomes "Rosso".
        for (int i = 0; i < 20; ++i) {
            QByteArray &word = expected[2 + 2 * i];
            while (word.startsWith(' '))
                word.remove(0, 1);
        }
        // The second save must match the fixture except for those stripped blanks.
        QCOMPARE(readAll(SettingsFilePath), joinLines(expected));
    }

    // Every field lands in its own line and comes back from it.
    void everyFieldRoundTrips()
    {
        ImpostazioniPredefinite();
        // Twenty colours, with every array entry and every scalar set away from its default, so
        // each line carries a value of its own.
        Settings.ColorCount = 20;
        for (int i = 0; i < 20; ++i) {
            Settings.PaletteColors[i] = 1000 * i + 7;
            Settings.ColorNames[i] = QStringLiteral("parola %1 è").arg(i);
        }
        for (int k = 0; k < 21; ++k)
            Settings.ColorWavFiles[k] = QStringLiteral("voce%1.wav").arg(k);
        Settings.ScanColor = 16776960;
        Settings.InputMode = 2;
        Settings.ScanSpeed = 60;
        Settings.FillWholeRegion = true;
        Settings.SoundsEnabled = false;
        Settings.VoiceEnabled = true;
        Settings.VoiceIndex = 3;
        Settings.VoiceSpeed = -70;
        Settings.PaletteBarPosition = 3;
        Settings.ContrastScheme = 2;
        Settings.UseWavFiles = true;
        const SettingsRecord saved = Settings;
        QVERIFY(SalvaImpostazioni().ok);

        const QList<QByteArray> lines = readAll(SettingsFilePath).split('\n');
        // 73 lines ending in CR LF split on LF into 74 pieces, the last one empty.
        QCOMPARE(lines.size(), 74);
        // Index 48 holds VoiceSpeed; after the split on LF each piece still ends in its CR.
        QCOMPARE(lines[48], QByteArray("-70 \r")); // a minus sign takes the blank's place
        QCOMPARE(lines[2], QByteArray("parola 0 \xe8\r")); // Windows-1252

        // Reset first, so each field compared must have come from the file.
        ImpostazioniPredefinite();
        CaricaImpostazioni();
        QCOMPARE(Settings.ColorCount, saved.ColorCount);
        QCOMPARE(Settings.PaletteColors, saved.PaletteColors);
        QCOMPARE(Settings.ColorNames, saved.ColorNames);
        QCOMPARE(Settings.ColorWavFiles, saved.ColorWavFiles);
        QCOMPARE(Settings.ScanColor, saved.ScanColor);
        QCOMPARE(Settings.InputMode, saved.InputMode);
        QCOMPARE(Settings.ScanSpeed, saved.ScanSpeed);
        QCOMPARE(Settings.FillWholeRegion, saved.FillWholeRegion);
        QCOMPARE(Settings.SoundsEnabled, saved.SoundsEnabled);
        QCOMPARE(Settings.VoiceEnabled, saved.VoiceEnabled);
        QCOMPARE(Settings.VoiceIndex, saved.VoiceIndex);
        QCOMPARE(Settings.VoiceSpeed, saved.VoiceSpeed);
        QCOMPARE(Settings.PaletteBarPosition, saved.PaletteBarPosition);
        QCOMPARE(Settings.ContrastScheme, saved.ContrastScheme);
        QCOMPARE(Settings.UseWavFiles, saved.UseWavFiles);
    }

    // Edited files: the value on one line changed, and what the loader makes of it.
    void editedLine_data()
    {
        QTest::addColumn<int>("line"); // 1-based, as in the file
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("defaults");

        // 40000 exceeds the int16_t maximum of 32767, and the whole record falls back to defaults,
        // not just the count.
        QTest::newRow("count 40000 does not fit") << 1 << QByteArray(" 40000 ") << true;
        QTest::newRow("count not a number") << 1 << QByteArray(" sei ") << true;
        QTest::newRow("count empty") << 1 << QByteArray("") << true;
        // 50 fits in int16_t and is kept, even though the record holds only 20 colours.
        QTest::newRow("count 50 out of range kept") << 1 << QByteArray(" 50 ") << false;
        // -32768 is the int16_t minimum; the minus sign takes the place of the leading blank.
        QTest::newRow("count -32768 fits") << 1 << QByteArray("-32768 ") << false;
        // Trailing text after a number makes the line unreadable, so the whole file falls back.
        QTest::newRow("colour with trailing junk") << 2 << QByteArray(" 255 rosso") << true;
        QTest::newRow("scan speed -40000") << 44 << QByteArray("-40000 ") << true;
        // A flag reads true only when its text starts with a capital T: "t" reads false and "True"
        // reads true, and neither rejects the file.
        QTest::newRow("flag lower-case t") << 45 << QByteArray("t") << false;
        QTest::newRow("flag True") << 45 << QByteArray("True") << false;
        // An empty flag reads false without rejecting the file.
        QTest::newRow("flag empty") << 46 << QByteArray("") << false;
        QTest::newRow("wav name empty") << 60 << QByteArray("") << false;
        QTest::newRow("voice speed 2.5 rounds to even") << 49 << QByteArray(" 2.5 ") << false;
    }

    void editedLine()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, text);
        QFETCH(bool, defaults);
        QDir().mkpath(programSettingsFolder());
        QList<QByteArray> lines = defaultLines();
        // line is 1-based and the list index is 0-based.
        lines[line - 1] = text;
        writeAll(SettingsFilePath, joinLines(lines));

        scribbleOverSettings();
        CaricaImpostazioni();
        QCOMPARE(settingsAreDefaults(), defaults);
        if (defaults)
            return;
        // Only the rows that keep the file reach here, and each checks the field its line carries.
        if (line == 1 && text == " 50 ")
            QCOMPARE(Settings.ColorCount, int16_t(50));
        if (line == 1 && text == "-32768 ")
            QCOMPARE(Settings.ColorCount, int16_t(-32768));
        if (line == 45)
            QCOMPARE(Settings.FillWholeRegion, text.startsWith('T'));
        if (line == 46)
            QCOMPARE(Settings.SoundsEnabled, false);
        if (line == 60)
            QCOMPARE(Settings.ColorWavFiles[8], QString());
        if (line == 49)
            QCOMPARE(Settings.VoiceSpeed, int16_t(2));
    }

    void whatIsNotASettingsFileGivesDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("72 lines") << "72 lines";
        QTest::newRow("no final line end") << "no final line end";
        QTest::newRow("binary garbage") << "garbage";
        QTest::newRow("one huge line") << "huge";
        QTest::newRow("a 1 GB file") << "1GB";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("unreadable") << "unreadable";
        QTest::newRow("empty") << "empty";
    }

    void whatIsNotASettingsFileGivesDefaults()
    {
        QFETCH(QString, kind);
        QDir().mkpath(programSettingsFolder());
        QList<QByteArray> lines = defaultLines();
        lines[0] = " 9 "; // read before the fault: must not survive it
        if (kind == "72 lines") {
            lines.removeLast();
            writeAll(SettingsFilePath, joinLines(lines));
        } else if (kind == "no final line end") {
            // 73 lines but the last one unterminated still counts as read
            QByteArray bytes = joinLines(lines);
            // Removes the final CR LF, leaving the last line unterminated.
            bytes.chop(2);
            writeAll(SettingsFilePath, bytes);
        } else if (kind == "garbage") {
            QByteArray bytes;
            // Bytes of every value from a fixed formula, so the file is the same on every run.
            for (int i = 0; i < 5000; ++i)
                bytes.append(char((i * 7919) % 256));
            writeAll(SettingsFilePath, bytes);
        } else if (kind == "huge") {
            // A good count line, then a 4 MiB line, then a full copy of the 73 good lines. The
            // file must still fall back entirely.
            writeAll(SettingsFilePath, " 9 \r\n" + QByteArray(4 * 1024 * 1024, 'x') + "\r\n" + joinLines(lines));
        } else if (kind == "1GB") {
            QFile f(SettingsFilePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(1) << 30)); // sparse: costs no disk
        } else if (kind == "folder") {
            // The settings path is made a folder, so it cannot be read as a file.
            QVERIFY(QDir().mkpath(SettingsFilePath));
        } else if (kind == "unreadable") {
            writeAll(SettingsFilePath, joinLines(lines));
            // The owner may write the file but not read it.
            QFile::setPermissions(SettingsFilePath, QFileDevice::WriteOwner);
            // The ordinary user must reach the file, only not read it.
            for (QString folder = programSettingsFolder(); folder.startsWith(m_root.path());
                 folder = QFileInfo(folder).path())
                QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        } else if (kind == "empty") {
            writeAll(SettingsFilePath, QByteArray());
        }

        scribbleOverSettings();
        if (kind == "unreadable") {
            // root is not stopped by permission bits, so the load has to run as an ordinary user
            // to meet an unreadable file.
            AsOrdinaryUser user;
            if (!user.active())
                QSKIP("root cannot act as an ordinary user here");
            QVERIFY(QFileInfo(SettingsFilePath).isFile());
            // Confirms the file exists yet cannot be opened, so this case really is an unreadable
            // file.
            QVERIFY(!QFile(SettingsFilePath).open(QIODevice::ReadOnly));
            CaricaImpostazioni();
        } else {
            CaricaImpostazioni();
        }
        // A last line without its end still counts, so this file loads and keeps the count 9.
        if (kind == "no final line end") {
            QCOMPARE(Settings.ColorCount, int16_t(9));
            return;
        }
        // In every other case the 9 read before the fault must be gone as well.
        QVERIFY(settingsAreDefaults());
    }

    void linesAfterTheLastAreIgnored()
    {
        QDir().mkpath(programSettingsFolder());
        QList<QByteArray> lines = defaultLines();
        lines[0] = " 12 ";
        // Lines after the 73rd are ignored, even a count out of int16_t range and control bytes.
        writeAll(SettingsFilePath, joinLines(lines) + "altro\r\n 40000 \r\n\x01\x02\r\n");
        CaricaImpostazioni();
        QCOMPARE(Settings.ColorCount, int16_t(12));
    }

    void lineBreakInsideAWordKeepsTheFileWhole()
    {
        ImpostazioniPredefinite();
        // A CR LF inside a name must not add a line. The save writes it as two blanks, keeping 73
        // line ends, and the load reads back "rosso  fuoco".
        Settings.ColorNames[0] = QStringLiteral("rosso\r\nfuoco");
        QVERIFY(SalvaImpostazioni().ok);
        QCOMPARE(readAll(SettingsFilePath).count("\r\n"), 73);
        CaricaImpostazioni();
        QCOMPARE(Settings.ColorNames[0], QStringLiteral("rosso  fuoco"));
        // The next name is still on its own line, so nothing has shifted.
        QCOMPARE(Settings.ColorNames[1], QStringLiteral("Giallo "));
    }

    void savingWhereNoFolderCanBeMadeFails()
    {
        // The maker's folder name is taken by a file: nothing can be saved beneath it.
        writeAll(makerSettingsFolder(), "not a folder");
        ImpostazioniPredefinite();
        const SaveResult r = SalvaImpostazioni();
        QVERIFY(!r.ok);
        // The error names the folder that could not be made.
        QVERIFY(r.error.contains(QStringLiteral("ImpostazioniProgrammiVelmora")));
    }

    // A save that fails part-way through writing the file itself (the disk takes no more
    // bytes): the old file stays whole, no half copy is left, and the failure names the file.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "tingolo.ini";
        QTest::newRow("scanning options") << "scansione.ini";
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, file);
        const bool settings = file == QLatin1String("tingolo.ini");
        // One test body serves both files: save picks the saver, and path is the file that saver
        // writes.
        const auto save = [settings] { return settings ? SalvaImpostazioni() : SalvaOpzioniScansione(); };
        const QString path = settings ? SettingsFilePath : scanOptionsFilePath();
        QCOMPARE(QFileInfo(path).fileName(), file);
        ImpostazioniPredefinite();
        ScanOptions = {};
        QVERIFY(save().ok);
        const QByteArray before = readAll(path);
        // The old file must be big enough that half its size cuts the next save part-way.
        QVERIFY(before.size() > 200);

        // Something else to write.
        Settings.ColorNames[0] = QStringLiteral(" Verde");
        // Both records change, so either save has new bytes to write.
        ScanOptions.HighlightWidth = ScanOptionsRecord{}.HighlightWidth + 1;
        // The limit is half the old file's size, so writing a full file fails.
        FileSizeLimit limit(before.size() / 2);
        if (!limit.active())
            QSKIP("no file size limit on this system");
        const SaveResult r = save();
        // Released before any QVERIFY, which could otherwise return early and leave the limit in
        // force for the rest of the run.
        limit.release();
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(file), qPrintable(r.error));
        QCOMPARE(readAll(path), before);
        // Hidden entries are listed too, so a leftover temporary copy would show up here.
        QCOMPARE(QDir(programSettingsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{file});

        // With room again, the same save goes through.
        QVERIFY(save().ok);
        QVERIFY(readAll(path) != before);
    }

    // A new account: the configuration folder itself, or more of the path, is not there yet.
    void firstSaveMakesTheWholePath_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("configuration folder missing") << "config";
        QTest::newRow("two levels missing") << "home/.config";
    }

    void firstSaveMakesTheWholePath()
    {
        QFETCH(QString, root);
        // The root is missing, and in the second row its parent is missing as well; the save must
        // create every folder down to the settings file.
        setSettingsRoot(QDir(m_root.path()).filePath(root));
        SettingsFilePath = defaultSettingsFilePath();
        ImpostazioniPredefinite();
        const SaveResult r = SalvaImpostazioni();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readAll(SettingsFilePath), readAll(QStringLiteral(TESTS_DIR "/fixtures/default-tingolo.ini")));
        QCOMPARE(readAll(readmeFilePath()), readAll(QStringLiteral(TESTS_DIR "/fixtures/default-leggimi.txt")));
    }

    // A real full file system: the buffered data fails only when flushed, and the save must
    // then keep what was there (a good file, or no file at all).
    void fullDiskKeepsWhatWasThere_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("a good file") << true;
        QTest::newRow("no file yet") << false;
    }

    void fullDiskKeepsWhatWasThere()
    {
        QFETCH(bool, oldFile);
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QString disk = QDir(m_root.path()).filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k", "tmpfs", disk}) != 0)
            QSKIP("no tmpfs can be mounted here");
        // Unmounts on every way out of the test, including a failed QVERIFY that returns early.
        struct Unmount {
            QString at;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {at}); }
        } unmount{disk};
        setSettingsRoot(disk);
        SettingsFilePath = defaultSettingsFilePath();
        ImpostazioniPredefinite();
        QVERIFY(SalvaImpostazioni().ok);
        if (!oldFile)
            QVERIFY(QFile::remove(SettingsFilePath));
        const QByteArray before = readAll(SettingsFilePath);

        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        // Unbuffered, so each write reaches the file system at once and the loop stops at the
        // first short write, when the 256k disk is full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();

        // Any change will do; the save then has nowhere to put its bytes.
        Settings.ColorCount = 3;
        const SaveResult r = SalvaImpostazioni();
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("tingolo.ini")));
        // With no old file the failed save must leave none; with one, the file must keep the same
        // bytes.
        QCOMPARE(QFileInfo::exists(SettingsFilePath), oldFile);
        QCOMPARE(readAll(SettingsFilePath), before);
        // The filler sits at the disk's root, outside the program folder, so the folder holds only
        // the old file or nothing.
        QCOMPARE(QDir(programSettingsFolder()).entryList(QDir::Files | QDir::Hidden).size(), oldFile ? 1 : 0);
    }

    // Leftovers of a save that was killed go at the next save, of either settings file;
    // look-alikes that are not ours stay.
    void strayCopiesOfASaveAreRemoved_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "tingolo.ini";
        QTest::newRow("scanning options") << "scansione.ini";
    }
    void strayCopiesOfASaveAreRemoved()
    {
        QFETCH(QString, file);
        QDir().mkpath(programSettingsFolder());
        const QDir dir(programSettingsFolder());
        // Strays are the file name, a dot and six letters or digits; for example,
        // tingolo.ini.aB3xYz is removed.
        const QStringList stray{file + ".aB3xYz", file + ".Q9q9Q9"};
        // These must stay: a three-letter suffix, an eight-character suffix, and a six-character
        // suffix on another file's name.
        const QStringList kept{file + ".bak", file + ".toolong7", "altro.ini.aB3xYz"};
        for (const QString &name : stray + kept)
            writeAll(dir.filePath(name), "half");
        // A link whose name has the stray shape must stay too.
        QVERIFY(QFile::link(dir.filePath(file + ".bak"), dir.filePath(file + ".L1nk00")));
        ImpostazioniPredefinite();
        QVERIFY((file == QLatin1String("tingolo.ini") ? SalvaImpostazioni() : SalvaOpzioniScansione()).ok);
        // Expected: the kept files, the saved file and the link.
        QStringList expected = kept + QStringList{file, file + ".L1nk00"};
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files | QDir::System, QDir::Name), expected);
    }

    // The settings file is a link: written through only when what it points at loaded as
    // settings; otherwise the link is replaced and its target left untouched.
    void linkedSettingsFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("writtenThrough");
        QTest::newRow("to a settings file") << "settings" << true;
        QTest::newRow("to some other file") << "other" << false;
        QTest::newRow("to nothing") << "missing" << false;
    }

    void linkedSettingsFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, writtenThrough);
        QDir().mkpath(programSettingsFolder());
        const QString targetPath = QDir(m_root.path()).filePath(QStringLiteral("target.txt"));
        // Bytes that are not in settings form.
        QByteArray targetBytes = "root:x:0:0:root:/root:/bin/bash\n";
        if (target == "settings") {
            QList<QByteArray> lines = defaultLines();
            lines[0] = " 12 ";
            targetBytes = joinLines(lines);
        }
        if (target != "missing")
            writeAll(targetPath, targetBytes);
        // The settings path becomes a link to targetPath; in the missing row the link points at
        // nothing.
        QVERIFY(QFile::link(targetPath, SettingsFilePath));

        CaricaImpostazioni();
        // A target that loads as settings gives count 12; otherwise the load falls back to the
        // default 6.
        QCOMPARE(Settings.ColorCount, int16_t(writtenThrough ? 12 : 6));
        Settings.ColorCount = 9;
        QVERIFY(SalvaImpostazioni().ok);

        // Written through, the path stays a link; otherwise the save puts a real file in its
        // place.
        QCOMPARE(QFileInfo(SettingsFilePath).isSymLink(), writtenThrough);
        QCOMPARE(QFileInfo::exists(targetPath), target != "missing");
        if (writtenThrough) {
            QVERIFY(readAll(targetPath).startsWith(" 9 \r\n"));
        } else {
            // The target keeps its bytes, or in the missing row is still absent.
            QCOMPARE(readAll(targetPath), target == "missing" ? QByteArray() : targetBytes);
            QVERIFY(readAll(SettingsFilePath).startsWith(" 9 \r\n"));
        }
    }

    void existenceChecks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("folderCheck");
        QTest::addColumn<bool>("fileCheck");
        // An empty path counts as neither a folder nor a file.
        QTest::newRow("empty path") << QString() << false << false;
        QTest::newRow("missing") << "missing" << false << false;
        QTest::newRow("folder") << "folder" << true << false;
        QTest::newRow("file") << "file.txt" << true << true;
        // EsisteCartella is expected to be true for any existing entry, files included. EsisteFile
        // is true only for a plain file whose name does not start with a dot.
        QTest::newRow("hidden file") << ".hidden" << true << false;
    }

    void existenceChecks()
    {
        QFETCH(QString, entry);
        QFETCH(bool, folderCheck);
        QFETCH(bool, fileCheck);
        QDir root(m_root.path());
        root.mkdir(QStringLiteral("folder"));
        writeAll(root.filePath(QStringLiteral("file.txt")), "x");
        writeAll(root.filePath(QStringLiteral(".hidden")), "x");
        const QString path = entry.isEmpty() ? QString() : root.filePath(entry);
        QCOMPARE(EsisteCartella(path), folderCheck);
        QCOMPARE(EsisteFile(path), fileCheck);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
