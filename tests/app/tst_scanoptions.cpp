// The scanning options file: each key read on its own, whatever else the file holds, and
// the file written back whole with a comment before each key.
#include "app/ScanOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces the file's contents with bytes. On a failed open, QVERIFY records the failure and
// returns only from this helper, so the calling test goes on and then fails at its own comparison.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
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
    // Points the settings root at the temporary folder before any test runs, so
    // scanOptionsFilePath() and every file these tests write or remove lie inside it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setSettingsRoot(m_dir.path());
    }

    // Each row pairs file bytes with the SaveOnLeave value expected after reading. Only an exact,
    // case-sensitive key that is not behind # and holds an integer in range counts, with blanks
    // allowed around it. Otherwise the default 0 stays, as with 2, -1, 1.0, an empty value or an
    // overflowing number.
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
        QTest::newRow("duplicated key, last wins") << QByteArray("SaveOnLeave=0\nSaveOnLeave=1\n") << 1;
        // A later invalid value is skipped rather than resetting the key, so the earlier 1
        // survives the x.
        QTest::newRow("a bad duplicate keeps the good one")
            << QByteArray("SaveOnLeave=1\nSaveOnLeave=x\n") << 1;
        // Unknown keys, a line without '=' and a line with an empty key are all passed over.
        QTest::newRow("unknown keys around") << QByteArray("Futuro=7\nSaveOnLeave=1\nAltro\n=3\n") << 1;
        QTest::newRow("a 1 MB line before")
            << QByteArray("Futuro=" + QByteArray(1024 * 1024, '7') + "\nSaveOnLeave=1\n") << 1;
        // The row expects the default, so a key line this long is not taken even though its only
        // extra bytes are blanks.
        QTest::newRow("a 1 MB line holding the key")
            << QByteArray("SaveOnLeave=1" + QByteArray(1024 * 1024, ' ') + "\n") << 0;
        // The explicit length 20 keeps the NUL bytes, which the C-string constructor would cut at
        // the first one. The second line's key then begins with a NUL, so it is not SaveOnLeave
        // and the default stays.
        QTest::newRow("binary junk") << QByteArray("\0\xff\xfe=\n\0SaveOnLeave=1\n", 20) << 0;
    }
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, saveOnLeave);
        QCOMPARE(parseScanOptions(bytes).SaveOnLeave, saveOnLeave);

        // The same through the file the program reads at start.
        QVERIFY(CreaCartelleImpostazioni().ok);
        // The folder was created on the line above: QFile does not create folders, so the open in
        // writeAll would fail without it.
        writeAll(scanOptionsFilePath(), bytes);
        // Setting the opposite value first (1 when 0 is expected) makes the comparison pass only
        // if loading actually wrote the field, including writing the default when the file gives
        // no valid value.
        ScanOptions.SaveOnLeave = 1 - saveOnLeave;
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.SaveOnLeave, saveOnLeave);
    }

    // With no file at all, loading must put the default 0 back rather than leave the 1 set here.
    void missingFileMeansDefaults()
    {
        QFile::remove(scanOptionsFilePath());
        ScanOptions.SaveOnLeave = 1;
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.SaveOnLeave, 0);
    }

    void writtenFileHoldsEveryKeyWithItsCommentAndReadsBack_data()
    {
        QTest::addColumn<int>("saveOnLeave");
        QTest::newRow("off") << 0;
        QTest::newRow("on") << 1;
    }
    void writtenFileHoldsEveryKeyWithItsCommentAndReadsBack()
    {
        QFETCH(int, saveOnLeave);
        ScanOptions.SaveOnLeave = saveOnLeave;
        QVERIFY(SalvaOpzioniScansione().ok);
        const QList<QByteArray> lines = readAll(scanOptionsFilePath()).split('\n');
        // The file must hold one comment line and one key line per table entry, plus the empty
        // piece that split leaves after the final newline. With k keys that is 2k+1; for k = 1 it
        // is three.
        QCOMPARE(lines.size(), 2 * int(scanOptionKeys().size()) + 1);
        QVERIFY(lines[0].startsWith("# "));
        QVERIFY(QString::fromUtf8(lines[0]).contains(QStringLiteral("disegno")));
        // The key line has no blanks and the value in decimal, so it is the form the reader
        // accepts.
        QCOMPARE(lines[1], QByteArray("SaveOnLeave=") + QByteArray::number(saveOnLeave));
        QVERIFY(lines.last().isEmpty());
        // Flips the field before reloading so the round trip is proven by the load, not by the
        // value left in memory.
        ScanOptions.SaveOnLeave = 1 - saveOnLeave;
        CaricaOpzioniScansione();
        QCOMPARE(ScanOptions.SaveOnLeave, saveOnLeave);
    }

    void everyKeyHasAValidDefault()
    {
        for (const ScanOptionKey &key : scanOptionKeys()) {
            QVERIFY2(key.minimum <= key.defaultValue && key.defaultValue <= key.maximum, key.name);
            // Parsing empty bytes must give each default through the member pointer key.field, so
            // the key table and the record's initial values agree.
            QVERIFY2(parseScanOptions({}).*key.field == key.defaultValue, key.name);
        }
    }

    void aFailedWriteNamesTheFile()
    {
        QFile::remove(scanOptionsFilePath());
        QVERIFY(QDir().mkpath(scanOptionsFilePath())); // a folder where the file must go
        const SaveResult saved = SalvaOpzioniScansione();
        // The folder is removed before the checks so a failing QVERIFY cannot leave it behind to
        // break later tests.
        QDir(scanOptionsFilePath()).removeRecursively();
        QVERIFY(!saved.ok);
        // The error must name the file, scansione.ini, that could not be written.
        QVERIFY(saved.error.contains(QStringLiteral("scansione.ini")));
    }
};

// Generates main() to run the private slots in order; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestScanOptions)
#include "tst_scanoptions.moc"
