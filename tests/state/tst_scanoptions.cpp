// The scanning options file: each key read on its own, whatever else the file holds, and
// the file written back whole with a comment before each key.
#include "state/ScanOptions.h"
#include "state/SwitchNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces the file's content with the bytes. A failing QVERIFY here returns only from this
// helper, so the calling test carries on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file giving every key a value other than its default.
const QByteArray EveryKeySet = "OneSwitchStyle=2\nDwellChoose=1500\nFirstItemExtra=1000\nStartOnPress=1\n"
                               "LoopsBeforePause=3\nAcceptTime=120\nIgnoreRepeat=300\nActOnPress=1\n"
                               "Switch1=1\nSwitch2=MouseRight\nHighlightWidth=12\nHighlightStyle=2\n"
                               "SpeakOnHighlight=1\nWaitForSpeech=0\nSkipSameColour=1\nProtectExit=2\n"
                               "SettingsInScan=1\nKeepWork=1\nWorkFirst=1\nSaveOnLeave=1\nFirstSteps=2\nFirstStepsColours=5\n"
                               "Celebrate=1\nUndoInScan=1\nLargeText=1\n";

// The same values as EveryKeySet, listed in the same order as the text, as a record. Switch1=1 is
// Qt::Key_1, and Switch2 is the right mouse button.
ScanOptionsRecord everyKeySet()
{
    return {2, 1500, 1000, 1, 3, 120, 300, 1, Qt::Key_1, SwitchMouseRight, 12, 2, 1, 0, 1, 2, 1, 1, 1, 1, 2, 5, 1, 1, 1};
}

// Finds a key's table entry by its exact name. An unknown name stops the whole run with qFatal
// rather than letting a row check nothing.
const ScanOptionKey &keyNamed(const char *name)
{
    for (const ScanOptionKey &key : scanOptionKeys()) {
        if (qstrcmp(key.name, name) == 0)
            return key;
    }
    qFatal("no key %s", name);
}

// A missing or unreadable file reads as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestScanOptions : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // All tests share one root that is set once, so a file left by one test is seen by the next.
    // Tests that need no file remove it first.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setSettingsRoot(m_dir.path());
    }

    // SaveOnLeave accepts only 0 and 1. A value out of range, anything that is not a whole number,
    // a key in another case or a commented-out line leaves the default 0. Blanks around the key
    // and value, CRLF and a missing final newline are tolerated.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("saveOnLeave");
        QTest::newRow("good file") << QByteArray("# commento\nSaveOnLeave=1\n") << 1;
        QTest::newRow("zero") << QByteArray("SaveOnLeave=0\n") << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("key missing") << QByteArray("# solo commenti\n\n") << 0;
        QTest::newRow("out of range") << QByteArray("SaveOnLeave=2\n") << 0;
        QTest::newRow("negative") << QByteArray("SaveOnLeave=-1\n") << 0;
        QTest::newRow("not a number") << QByteArray("SaveOnLeave=sì\n") << 0;
        QTest::newRow("fraction") << QByteArray("SaveOnLeave=1.0\n") << 0;
        QTest::newRow("no value") << QByteArray("SaveOnLeave=\n") << 0;
        QTest::newRow("huge number") << QByteArray("SaveOnLeave=99999999999999999999\n") << 0;
        QTest::newRow("blanks around") << QByteArray("  SaveOnLeave =  1  \n") << 1;
        QTest::newRow("CRLF lines") << QByteArray("# commento\r\nSaveOnLeave=1\r\n") << 1;
        QTest::newRow("no final newline") << QByteArray("SaveOnLeave=1") << 1;
        QTest::newRow("key in another case") << QByteArray("saveonleave=1\n") << 0;
        QTest::newRow("commented out") << QByteArray("#SaveOnLeave=1\n") << 0;
        // Later lines override earlier ones, but only with a valid value: a bad later duplicate
        // keeps the earlier good one.
        QTest::newRow("duplicated key, last wins") << QByteArray("SaveOnLeave=0\nSaveOnLeave=1\n") << 1;
        QTest::newRow("a bad duplicate keeps the good one")
            << QByteArray("SaveOnLeave=1\nSaveOnLeave=x\n") << 1;
        QTest::newRow("unknown keys around") << QByteArray("Futuro=7\nSaveOnLeave=1\nAltro\n=3\n") << 1;
        QTest::newRow("a 1 MB line before")
            << QByteArray("Futuro=" + QByteArray(1024 * 1024, '7') + "\nSaveOnLeave=1\n") << 1;
        // A 1 MB line is skipped when it holds another key. When the key's own line is that long,
        // its value is not taken and the default 0 remains.
        QTest::newRow("a 1 MB line holding the key")
            << QByteArray("SaveOnLeave=1" + QByteArray(1024 * 1024, ' ') + "\n") << 0;
        // The length 20 keeps the embedded zero bytes, which a plain C-string constructor would
        // stop at. Even with a well-formed SaveOnLeave=1 line after them, these bytes leave the
        // default 0.
        QTest::newRow("binary junk") << QByteArray("\0\xff\xfe=\n\0SaveOnLeave=1\n", 20) << 0;
    }
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, saveOnLeave);
        QCOMPARE(parseScanOptions(bytes).SaveOnLeave, saveOnLeave);

        // The same through the file the program reads at start.
        QVERIFY(CreaCartelleImpostazioni().ok);
        writeAll(scanOptionsFilePath(), bytes);
        // The field starts at the opposite value, so the check fails if CaricaOpzioniScansione
        // leaves the field untouched instead of setting it, even to the default.
        ScanOptions.SaveOnLeave = 1 - saveOnLeave;
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.SaveOnLeave, saveOnLeave);
    }

    // Each key read on its own: a row changes one key of the full file and only that key may
    // move, to the value given or back to its default.
    void eachKeyOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("line"); // replaces the key's line; empty: the key is missing
        QTest::addColumn<int>("expected");    // -1000: the key's default
        constexpr int Default = -1000;
        for (const ScanOptionKey &key : scanOptionKeys()) {
            const QByteArray k = key.name;
            QTest::addRow("%s missing", key.name) << k << QByteArray() << Default;
            QTest::addRow("%s not a number", key.name) << k << k + "=tre" << Default;
            QTest::addRow("%s empty", key.name) << k << k + "=" << Default;
            // Keys without their own parse function are plain ranges, checked at both ends.
            // HighlightWidth has its own parse but still a top limit. The other keys with their
            // own parse get hand-written rows after the loop.
            if (!key.parse || k == "HighlightWidth") {
                QTest::addRow("%s above", key.name) << k << k + "=" + QByteArray::number(key.maximum + 1) << Default;
                QTest::addRow("%s at the top", key.name) << k << k + "=" + QByteArray::number(key.maximum) << key.maximum;
                // A bad later duplicate must not undo the good value at the key's top.
                QTest::addRow("%s duplicated, the last good one holds", key.name)
                    << k << k + "=" + QByteArray::number(key.maximum) + "\n" + k + "=zz" << key.maximum;
            }
            if (!key.parse) {
                QTest::addRow("%s below", key.name) << k << k + "=" + QByteArray::number(key.minimum - 1) << Default;
                QTest::addRow("%s at the bottom", key.name) << k << k + "=" + QByteArray::number(key.minimum) << key.minimum;
            }
        }
        // HighlightWidth accepts 0 and 2 but not 1, a gap that a plain minimum and maximum could
        // not express.
        QTest::newRow("width 1 is no width") << QByteArray("HighlightWidth") << QByteArray("HighlightWidth=1") << Default;
        QTest::newRow("width 2") << QByteArray("HighlightWidth") << QByteArray("HighlightWidth=2") << 2;
        QTest::newRow("width 0: as always") << QByteArray("HighlightWidth") << QByteArray("HighlightWidth=0") << 0;
        // Switches are read as names, not numbers. F-keys run from F1 (F0 and F25 are refused),
        // and letters, named keys and mouse buttons are accepted. Lower case, key combinations and
        // raw codes fall back to the default.
        QTest::newRow("switch F7") << QByteArray("Switch1") << QByteArray("Switch1=F7") << int(Qt::Key_F7);
        QTest::newRow("switch Left") << QByteArray("Switch1") << QByteArray("Switch1 = Left ") << int(Qt::Key_Left);
        QTest::newRow("switch MouseLeft") << QByteArray("Switch2") << QByteArray("Switch2=MouseLeft") << SwitchMouseLeft;
        QTest::newRow("switch letter") << QByteArray("Switch2") << QByteArray("Switch2=A") << int(Qt::Key_A);
        QTest::newRow("switch Enter") << QByteArray("Switch2") << QByteArray("Switch2=Enter") << int(Qt::Key_Enter);
        QTest::newRow("switch in lower case") << QByteArray("Switch1") << QByteArray("Switch1=space") << Default;
        QTest::newRow("switch F0") << QByteArray("Switch1") << QByteArray("Switch1=F0") << Default;
        QTest::newRow("switch F25") << QByteArray("Switch1") << QByteArray("Switch1=F25") << Default;
        QTest::newRow("switch two keys") << QByteArray("Switch1") << QByteArray("Switch1=Ctrl+A") << Default;
        QTest::newRow("first steps 7") << QByteArray("FirstSteps") << QByteArray("FirstSteps=7") << Default;
        QTest::newRow("first steps colours 1") << QByteArray("FirstStepsColours") << QByteArray("FirstStepsColours=1") << Default;
        QTest::newRow("first steps colours 50") << QByteArray("FirstStepsColours") << QByteArray("FirstStepsColours=50") << Default;
        QTest::newRow("switch as a number") << QByteArray("Switch1") << QByteArray("Switch1=32") << Default;
    }
    void eachKeyOnItsOwn()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        // The sentinel -1000 is replaced by the key's own defaultValue.
        const ScanOptionKey &k = keyNamed(key.constData());
        if (expected == -1000)
            expected = k.defaultValue;

        QByteArray bytes;
        // Rebuilds the full file from EveryKeySet with the row's line in place of the key's line.
        // An empty row line leaves just "\r\n", so the key is missing.
        for (const QByteArray &l : EveryKeySet.split('\n')) {
            if (l.isEmpty())
                continue;
            // Matching "key=" rather than just the key keeps FirstSteps from also replacing the
            // FirstStepsColours line.
            bytes += (l.startsWith(key + "=") ? line : l) + "\r\n"; // CRLF as a Windows editor saves
        }
        const ScanOptionsRecord read = parseScanOptions(bytes);
        const ScanOptionsRecord all = everyKeySet();
        // Each table entry holds a pointer to its record field. Every field other than the row's
        // key must still equal everyKeySet, so a bad line for one key never disturbs another.
        for (const ScanOptionKey &other : scanOptionKeys()) {
            if (other.field == k.field)
                QCOMPARE(read.*other.field, expected);
            else
                QVERIFY2(read.*other.field == all.*other.field, other.name);
        }
    }

    // Unknown keys are ignored when reading and dropped when writing. Stripped of comments and
    // blank lines, the written file equals EveryKeySet exactly, with the same order and
    // formatting.
    void everyKeyReadAndWrittenBack()
    {
        const ScanOptionsRecord all = everyKeySet();
        ScanOptions = parseScanOptions("Futuro=1\n" + EveryKeySet + "Altro=2\n");
        for (const ScanOptionKey &key : scanOptionKeys())
            QVERIFY2(ScanOptions.*key.field == all.*key.field, key.name);

        // Written back: every key in the table's order, a comment before each, unknown keys gone.
        QVERIFY(SalvaOpzioniScansione().ok);
        const QByteArray written = readAll(scanOptionsFilePath());
        QByteArray keysOnly;
        for (const QByteArray &l : written.split('\n')) {
            if (!l.startsWith('#') && !l.isEmpty())
                keysOnly += l + '\n';
        }
        QCOMPARE(keysOnly, EveryKeySet);
        // Every key has one "# " comment. The first comment opens the file with no newline before
        // it, hence one fewer than the number of keys.
        QCOMPARE(written.count("\n# "), qsizetype(scanOptionKeys().size()) - 1);
        QVERIFY(written.contains("\n# Millisecondi per cui il sensore va tenuto premuto"));
        // Clearing and then reloading shows the written file alone restores every value. The
        // record is cleared again so later tests do not start from these values.
        ScanOptions = {};
        CaricaOpzioniScansione();
        for (const ScanOptionKey &key : scanOptionKeys())
            QVERIFY2(ScanOptions.*key.field == all.*key.field, key.name);
        ScanOptions = {};
    }

    void switchNamesBothWays_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("Space") << QByteArray("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << QByteArray("Return") << int(Qt::Key_Return);
        QTest::newRow("1") << QByteArray("1") << int(Qt::Key_1);
        QTest::newRow("Z") << QByteArray("Z") << int(Qt::Key_Z);
        QTest::newRow("F7") << QByteArray("F7") << int(Qt::Key_F7);
        QTest::newRow("F24") << QByteArray("F24") << int(Qt::Key_F24);
        QTest::newRow("PgDown") << QByteArray("PgDown") << int(Qt::Key_PageDown);
        QTest::newRow("MouseLeft") << QByteArray("MouseLeft") << SwitchMouseLeft;
        QTest::newRow("MouseRight") << QByteArray("MouseRight") << SwitchMouseRight;
    }
    // The two functions are inverses for each pair: a name gives its code and that code gives back
    // the same name, such as Qt::Key_PageDown written as "PgDown".
    void switchNamesBothWays()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, code);
        QCOMPARE(switchFromName(name), std::optional<int>(code));
        QCOMPARE(switchName(code), name);
    }

    void missingFileMeansDefaults()
    {
        QFile::remove(scanOptionsFilePath());
        // Starting from values that differ from every default shows a missing file resets each
        // field rather than keeping what was in memory.
        ScanOptions = everyKeySet();
        CaricaOpzioniScansione();
        for (const ScanOptionKey &key : scanOptionKeys())
            QVERIFY2(ScanOptions.*key.field == key.defaultValue, key.name);
    }

    void writtenFileHoldsEveryKeyWithItsCommentAndReadsBack_data()
    {
        QTest::addColumn<int>("saveOnLeave");
        QTest::newRow("off") << 0;
        QTest::newRow("on") << 1;
    }
    // Each key is written as a comment line and then the key line. SaveOnLeave must sit right
    // after its own comment, and reloading from the opposite value must restore what was written.
    void writtenFileHoldsEveryKeyWithItsCommentAndReadsBack()
    {
        QFETCH(int, saveOnLeave);
        ScanOptions.SaveOnLeave = saveOnLeave;
        QVERIFY(SalvaOpzioniScansione().ok);
        const QList<QByteArray> lines = readAll(scanOptionsFilePath()).split('\n');
        // With 25 keys, splitting gives 51 pieces: 50 lines and the empty piece after the final
        // newline.
        QCOMPARE(lines.size(), 2 * int(scanOptionKeys().size()) + 1);
        const qsizetype at = lines.indexOf(QByteArray("SaveOnLeave=") + QByteArray::number(saveOnLeave));
        QVERIFY(at > 0);
        QVERIFY(lines[at - 1].startsWith("# "));
        QVERIFY(QString::fromUtf8(lines[at - 1]).contains(QStringLiteral("disegno")));
        QVERIFY(lines.last().isEmpty());
        ScanOptions.SaveOnLeave = 1 - saveOnLeave;
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.SaveOnLeave, saveOnLeave);
    }

    void everyKeyHasAValidDefault()
    {
        for (const ScanOptionKey &key : scanOptionKeys()) {
            // A key with its own format function writes its default through it; otherwise the
            // number is written as is.
            const QByteArray written = key.format ? key.format(key.defaultValue) : QByteArray::number(key.defaultValue);
            QVERIFY2(parseScanOptions(QByteArray(key.name) + '=' + written).*key.field == key.defaultValue, key.name);
            // An empty file must also yield each key's default.
            QVERIFY2(parseScanOptions({}).*key.field == key.defaultValue, key.name);
        }
    }

    // A folder at the file's path makes the save fail, and the error must name scansione.ini.
    void aFailedWriteNamesTheFile()
    {
        QFile::remove(scanOptionsFilePath());
        QVERIFY(QDir().mkpath(scanOptionsFilePath())); // a folder where the file must go
        const SaveResult saved = SalvaOpzioniScansione();
        // The folder is removed before the checks, because a failing QVERIFY returns early and
        // would leave the folder to break the following tests.
        QDir(scanOptionsFilePath()).removeRecursively();
        QVERIFY(!saved.ok);
        QVERIFY(saved.error.contains(QStringLiteral("scansione.ini")));
    }
};

QTEST_MAIN(TestScanOptions)
#include "tst_scanoptions.moc"
