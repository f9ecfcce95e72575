// A child's kept work: written whole, read back only onto the very drawing it was made on,
// and any file that cannot be read set aside rather than lost or trusted.
#include "FileBytes.h"
#include "state/Catalogue.h"
#include "state/KeptWork.h"
#include "state/ProgramFolder.h"
#include "state/Profiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The files beside the kept one, such as those set aside.
QStringList setAside(const QString &keptPath)
{
    // The pattern matches the kept file's name followed by the suffix and any further text, hidden
    // entries included. The kept file itself never matches.
    const QFileInfo kept(keptPath);
    return kept.absoluteDir().entryList({kept.fileName() + QStringLiteral(".da-parte-*")},
                                        QDir::AllEntries | QDir::Hidden);
}

// Regions 1, 3 and 12 are used. roundTrip expects them written in ascending order and closed by a
// count of 3.
const RegionColours SomeColours{{1, ColourNumber::fromNumber(255)},
                                {3, ColourNumber::fromNumber(65535)},
                                {12, ColourNumber::fromNumber(0)}};

} // namespace

// Each test uses a fresh settings root and program folder holding one real drawing, together with
// the kept-work path for that drawing.
class TestKeptWork : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_drawing; // a real drawing, copied into the program's swf folder
    QString m_kept;

private slots:
    // No profile is in use, so kept work goes under programSettingsFolder. The fixture drawing is
    // copied in as 03-sole.swf.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        setSettingsRoot(m_dir->filePath(QStringLiteral("config")));
        setProgramFolder(m_dir->filePath(QStringLiteral("program")));
        useProfile(std::nullopt);
        QVERIFY(QDir().mkpath(programFolder() + QStringLiteral("/swf")));
        m_drawing = drawingPath(QStringLiteral("03-sole.swf"));
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions12.swf"), m_drawing));
        m_kept = keptWorkPath(QStringLiteral("03-sole.swf"), DrawingOrigin::Program);
    }

    // A drawing from the program folder and one from the user's folder map to different paths, so
    // the same name in both never shares work. With a profile in use, the path moves under that
    // profile.
    void keptBesideTheSettingsInUse()
    {
        QCOMPARE(m_kept, programSettingsFolder() + QStringLiteral("/lavori/03-sole.swf.lavoro"));
        QCOMPARE(keptWorkPath(QStringLiteral("03-sole.swf"), DrawingOrigin::User),
                 programSettingsFolder() + QStringLiteral("/lavori/utente/03-sole.swf.lavoro"));
        const ProfileResult anna = createProfile(QStringLiteral("Anna"));
        QVERIFY(anna.ok);
        useProfile(anna.profile);
        QCOMPARE(keptWorkPath(QStringLiteral("03-sole.swf"), DrawingOrigin::Program),
                 profilePath(anna.profile) + QStringLiteral("/lavori/03-sole.swf.lavoro"));
        // Profile choice is global state, so the test restores "no profile" for the tests that
        // follow.
        useProfile(std::nullopt);
    }

    void roundTrip()
    {
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        const QByteArray bytes = readAll(m_kept);
        // The file opens with the drawing's name and its fingerprint, each on its own line, before
        // the colours.
        QVERIFY(bytes.startsWith("Disegno=03-sole.swf\nImpronta=" + *drawingFingerprint(m_drawing) + "\n"));
        QVERIFY(bytes.endsWith("1=255\n3=65535\n12=0\nFine=3\n"));
        QCOMPARE(readKeptWork(m_drawing, m_kept), SomeColours);
        QVERIFY(setAside(m_kept).isEmpty());
        // Nothing coloured any more (the drawing started again): no file.
        QVERIFY(writeKeptWork(m_drawing, m_kept, {}).ok);
        QVERIFY(!QFile::exists(m_kept));
        QVERIFY(readKeptWork(m_drawing, m_kept).isEmpty());
    }

    // A fingerprint is the drawing's size in bytes, a colon, then 40 characters. For example, a
    // 1234-byte drawing gives "1234:" followed by those 40.
    void fingerprintIsSizeAndHash()
    {
        const QByteArray fingerprint = *drawingFingerprint(m_drawing);
        QVERIFY(fingerprint.startsWith(QByteArray::number(QFileInfo(m_drawing).size()) + ':'));
        QCOMPARE(fingerprint.size() - fingerprint.indexOf(':') - 1, 40);
        // A missing drawing yields no fingerprint at all.
        QVERIFY(!drawingFingerprint(m_dir->filePath(QStringLiteral("missing.swf"))));
    }

    void aChangedDrawingOpensBlankAndItsWorkIsSetAside()
    {
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        const QByteArray kept = readAll(m_kept);
        // Same size, one byte changed: only the hash tells.
        QByteArray drawing = readAll(m_drawing);
        // Flipping the lowest bit of the last byte keeps the size the same, so only the part after
        // the colon can differ.
        drawing[drawing.size() - 1] = char(drawing.back() ^ 1);
        QVERIFY(writeAll(m_drawing, drawing));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another version of the drawing")));
        QVERIFY(readKeptWork(m_drawing, m_kept).isEmpty());
        QVERIFY(!QFile::exists(m_kept));
        const QStringList aside = setAside(m_kept);
        QCOMPARE(aside.size(), 1);
        // The set-aside name ends in eight digits, a dash and six digits. Its content is the kept
        // file byte for byte.
        QVERIFY(aside.front().contains(QRegularExpression(QStringLiteral("\\.da-parte-\\d{8}-\\d{6}$"))));
        QCOMPARE(readAll(QFileInfo(m_kept).absoluteDir().filePath(aside.front())), kept);
    }

    // A missing drawing is not a mismatch: the kept file stays and nothing is set aside. Once the
    // drawing returns, its colours read back.
    void aMissingDrawingLeavesItsWorkAlone()
    {
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        const QByteArray kept = readAll(m_kept);
        QVERIFY(QFile::rename(m_drawing, m_drawing + QStringLiteral(".via")));
        QVERIFY(readKeptWork(m_drawing, m_kept).isEmpty());
        QCOMPARE(readAll(m_kept), kept);
        QVERIFY(setAside(m_kept).isEmpty());
        // The drawing back: so is the work.
        QVERIFY(QFile::rename(m_drawing + QStringLiteral(".via"), m_drawing));
        QCOMPARE(readKeptWork(m_drawing, m_kept), SomeColours);
    }

    // Every damaged file opens blank, is set aside whole and logs one line.
    void damagedFilesAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<folder>": a folder in its place
        QTest::addColumn<bool>("sameBytesAside");
        const QByteArray good = "Disegno=03-sole.swf\nImpronta=@\n1=255\n3=65535\nFine=2\n";
        // The last seven bytes are exactly "Fine=2\n", so the closing line is missing. The next
        // row drops only the final newline.
        QTest::newRow("truncated before the end") << good.left(good.size() - 7) << true;
        QTest::newRow("truncated mid-line") << good.left(good.size() - 1) << true;
        // The closing count must equal the number of colour lines.
        QTest::newRow("count not matching") << QByteArray(good).replace("Fine=2", "Fine=3") << true;
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe\x01garbage\n", 12) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("other drawing") << QByteArray(good).replace("03-sole", "04-casa") << true;
        // Region numbers start at 1.
        QTest::newRow("region zero") << QByteArray(good).replace("\n1=255", "\n0=255") << true;
        // 16777216 is 0x1000000, one past the largest 24-bit colour.
        QTest::newRow("colour too large") << QByteArray(good).replace("=255", "=16777216") << true;
        QTest::newRow("negative colour") << QByteArray(good).replace("=255", "=-1") << true;
        // Region 1 appears twice.
        QTest::newRow("region twice") << QByteArray(good).replace("3=65535", "1=65535") << true;
        QTest::newRow("10 MB") << good + QByteArray(10 * 1024 * 1024, '7') << true;
        // A folder where the file should be is set aside whole, with its contents.
        QTest::newRow("a folder") << QByteArray("<folder>") << false;
    }
    void damagedFilesAreSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sameBytesAside);
        QVERIFY(QDir().mkpath(QFileInfo(m_kept).absolutePath()));
        // The "<folder>" row holds no "Impronta=@", so this replace leaves it unchanged.
        bytes.replace("Impronta=@", "Impronta=" + *drawingFingerprint(m_drawing));
        if (bytes == "<folder>")
            QVERIFY(QDir().mkpath(m_kept + QStringLiteral("/dentro")));
        else
            QVERIFY(writeAll(m_kept, bytes));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("set aside as")));
        QVERIFY(readKeptWork(m_drawing, m_kept).isEmpty());
        QVERIFY(!QFileInfo::exists(m_kept));
        const QStringList aside = setAside(m_kept);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(m_kept).absoluteDir().filePath(aside.front());
        if (sameBytesAside)
            QCOMPARE(readAll(asidePath), bytes);
        else
            QVERIFY(QFileInfo(asidePath + QStringLiteral("/dentro")).isDir());
        // The next sitting writes a new file beside the one set aside.
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        QCOMPARE(readKeptWork(m_drawing, m_kept), SomeColours);
    }

    void writesAreWholeOrNothing()
    {
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        const QByteArray before = readAll(m_kept);
        // The folder cannot take a new file: the old one stays whole.
        QFile::setPermissions(QFileInfo(m_kept).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool root = QFileInfo(QFileInfo(m_kept).absolutePath()).isWritable();
        const SaveResult saved = writeKeptWork(m_drawing, m_kept, {{2, ColourNumber::fromNumber(1)}});
        QFile::setPermissions(QFileInfo(m_kept).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (root)
            QSKIP("root writes into any folder");
        QVERIFY(!saved.ok);
        QCOMPARE(readAll(m_kept), before);
        // Exactly one file remains, so a failed write leaves no partial file beside the kept one.
        QCOMPARE(QDir(QFileInfo(m_kept).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void startedDrawingsFirst()
    {
        // With 03-sole.swf these make four drawings, sorted 01, 02, 03, 04, so 03-sole is index 2
        // and 04-d is index 3.
        for (const char *name : {"01-a.swf", "02-b.swf", "04-d.swf"})
            QVERIFY(QFile::copy(m_drawing, drawingPath(QString::fromLatin1(name))));
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(4));
        QVERIFY(writeKeptWork(m_drawing, m_kept, SomeColours).ok);
        QVERIFY(writeKeptWork(drawingPath(QStringLiteral("04-d.swf")),
                              keptWorkPath(QStringLiteral("04-d.swf"), DrawingOrigin::Program), SomeColours)
                    .ok);
        QVERIFY(hasKeptWork(2) && hasKeptWork(3) && !hasKeptWork(0));
        // Started drawings move to the front in their existing order, and the rest follow in
        // theirs.
        putKeptWorkFirst();
        QStringList order;
        for (int i = 0; i < DrawingCount; ++i)
            order << DrawingFiles[size_t(i)];
        QCOMPARE(order, (QStringList{"03-sole.swf", "04-d.swf", "01-a.swf", "02-b.swf"}));
    }
};

QTEST_GUILESS_MAIN(TestKeptWork)
#include "tst_keptwork.moc"
