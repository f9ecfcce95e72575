// Keeping the child's work as a picture, without a screen: the file's name, the picture's
// size and ground, and where and how it is written, failures included.
#include "FullDisk.h"
#include "OrdinaryUser.h"
#include "colouring/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed moment makes the generated names known in advance. The seconds appear in no expected
// name, so saves within one minute share a name.
const QDateTime When(QDate(2026, 12, 13), QTime(10, 42, 37));

// An unreadable file gives an empty array, so a comparison with earlier bytes fails instead of
// throwing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture whose PNG takes some kilobytes: noise does not compress.
QImage noisy()
{
    QImage image(200, 150, QImage::Format_RGB32);
    // Each step is linear congruential, and seed >> 8 keeps the high bits as the pixel's RGB
    // value. The fixed seed makes every run draw the same pixels.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

QImage filled(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    // The rows cover several rules. A leading number and its hyphen go, while other hyphens,
    // blanks and accents stay. Characters that common file systems refuse become blanks, and
    // trailing dots go. An empty result falls back to disegno.
    void names_data()
    {
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("name");
        QTest::newRow("ordering prefix goes") << "/prog/swf/24-casa.swf" << "casa 2026-12-13 10-42.png";
        QTest::newRow("plain name") << "casa.swf" << "casa 2026-12-13 10-42.png";
        QTest::newRow("hyphens kept") << "39-uovo-di-pasqua.swf" << "uovo-di-pasqua 2026-12-13 10-42.png";
        QTest::newRow("blanks and accents") << "la mia città.swf" << "la mia città 2026-12-13 10-42.png";
        QTest::newRow("characters no file system takes")
            << "a:b*c?d\"e<f>g|h\\i.swf" << "a b c d e f g h i 2026-12-13 10-42.png";
        QTest::newRow("trailing dots") << "fine...swf" << "fine 2026-12-13 10-42.png";
        QTest::newRow("nothing left") << "07-.swf" << "disegno 2026-12-13 10-42.png";
        QTest::newRow("no drawing") << "" << "disegno 2026-12-13 10-42.png";
    }
    void names()
    {
        QFETCH(QString, drawing);
        QFETCH(QString, name);
        QCOMPARE(pictureFileName(drawing, When), name);
    }

    // The long side becomes 1600 pixels and the other follows the stage's ratio, so 800 × 600
    // gives 1600 × 1200 and 300 × 400 gives 1200 × 1600. An empty stage falls back to the
    // landscape size.
    void pictureIsLongSideWideOnWhite_data()
    {
        QTest::addColumn<QSizeF>("stage");
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSizeF(800, 600) << QSize(1600, 1200);
        QTest::newRow("portrait") << QSizeF(300, 400) << QSize(1200, 1600);
        QTest::newRow("no stage") << QSizeF() << QSize(1600, 1200);
    }
    void pictureIsLongSideWideOnWhite()
    {
        QFETCH(QSizeF, stage);
        QFETCH(QSize, size);
        QRectF painted;
        const QImage picture = renderPicture(stage, [&](QPainter &painter, const QRectF &area) {
            painted = area;
            // The square starts at the centre, so the pixel checked at centre plus 5 lies inside
            // it, while (0,0) shows the white ground.
            painter.fillRect(QRectF(area.center(), QSizeF(10, 10)), Qt::blue);
        });
        QCOMPARE(picture.size(), size);
        // The painter receives the whole picture as its area, with no margin.
        QCOMPARE(painted, QRectF(QPointF(0, 0), QSizeF(size)));
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(size.width() / 2 + 5, size.height() / 2 + 5), QColor(Qt::blue));
    }

    void savesIntoAFolderMadeWhenMissingAndNeverOverwrites()
    {
        QTemporaryDir dir;
        // Neither folder level exists yet inside the temporary directory, so the save must create
        // both.
        const QString folder = dir.filePath(QStringLiteral("Immagini/Tingolo"));
        const PictureSaveResult first = savePicture(folder, QStringLiteral("24-casa.swf"), When, filled(Qt::red));
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.path, QDir(folder).filePath(QStringLiteral("casa 2026-12-13 10-42.png")));
        QCOMPARE(QImage(first.path).pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(QImageReader(first.path).format(), QByteArray("png"));

        // Two saves in the same minute, then a third: each keeps its own file.
        const QByteArray firstBytes = readAll(first.path);
        // Ten seconds later still falls in the same minute, so the name collides and takes the
        // suffix (2). The third save, from casa.swf without a prefix, maps to the same name and
        // takes (3).
        const PictureSaveResult second = savePicture(folder, QStringLiteral("24-casa.swf"), When.addSecs(10),
                                                     filled(Qt::green));
        const PictureSaveResult third = savePicture(folder, QStringLiteral("casa.swf"), When, filled(Qt::blue));
        QVERIFY(second.ok && third.ok);
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("casa 2026-12-13 10-42 (2).png"));
        QCOMPARE(QFileInfo(third.path).fileName(), QStringLiteral("casa 2026-12-13 10-42 (3).png"));
        // The first file's bytes are unchanged, which shows the later saves went to other files.
        QCOMPARE(readAll(first.path), firstBytes);
        QCOMPARE(QImage(second.path).pixelColor(1, 1), QColor(Qt::green));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
    }

    void failuresSayWhyAndWriteNothing_data()
    {
        // With Tingolo, the target folder itself is a plain file. With an empty value, the plain
        // file Altro stands where the parent would be, and the folder becomes Altro/Tingolo.
        QTest::addColumn<QString>("blocked");   // where a plain file stands in the way
        QTest::addColumn<QString>("why");
        QTest::newRow("the folder is a file") << "Tingolo" << "non si può creare la cartella";
        QTest::newRow("its parent is a file") << "" << "non si può creare la cartella";
    }
    void failuresSayWhyAndWriteNothing()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Immagini")));
        const QString blocker = blocked.isEmpty() ? dir.filePath(QStringLiteral("Immagini/Altro"))
                                                  : dir.filePath(QStringLiteral("Immagini/") + blocked);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString folder = blocked.isEmpty() ? blocker + QStringLiteral("/Tingolo")
                                                 : dir.filePath(QStringLiteral("Immagini/Tingolo"));
        const PictureSaveResult saved = savePicture(folder, QStringLiteral("casa.swf"), When, filled(Qt::red));
        QVERIFY(!saved.ok);
        QVERIFY2(saved.error.startsWith(why), qPrintable(saved.error));
        // The message names the folder with the platform's separators, so it can be shown to the
        // user as it is.
        QVERIFY(saved.error.contains(QDir::toNativeSeparators(folder)));
        QVERIFY(saved.path.isEmpty());
    }

    void aReadOnlyFolderIsReported()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Tingolo"));
        QVERIFY(QDir().mkpath(folder));
        // Anyone may look into the folder, no one may write in it.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        PictureSaveResult saved;
        bool asUser = false;
        {
            // The switch of user lasts only for this block, and savePicture runs while it is
            // active.
            AsOrdinaryUser user;
            asUser = user.active();
            if (asUser)
                saved = savePicture(folder, QStringLiteral("casa.swf"), When, filled(Qt::red));
        }
        // Owner write is given back before any check or skip, so the temporary directory can still
        // be removed.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!asUser)
            QSKIP("root cannot act as an ordinary user here");
        QVERIFY(!saved.ok);
        QVERIFY2(saved.error.startsWith(QStringLiteral("non si può scrivere nella cartella")), qPrintable(saved.error));
        QVERIFY(saved.error.contains(QDir::toNativeSeparators(folder)));
        QVERIFY(saved.path.isEmpty());
        // Nothing may remain in the folder, not even a partial file.
        QVERIFY(QDir(folder).isEmpty());
    }

    // A disk that takes no more bytes: the reason is said, no half or empty PNG stays, and the
    // next save, with room again, works under the same name.
    void aFullDiskIsReportedAndLeavesNoFile_data()
    {
        QTest::addColumn<bool>("fullFileSystem");
        QTest::addColumn<QString>("why");
        QTest::newRow("writes refused part-way (file size limit)") << false << "il disco non accetta altri dati";
        QTest::newRow("a file system with no byte free") << true << "il disco è pieno";
    }
    void aFullDiskIsReportedAndLeavesNoFile()
    {
        QFETCH(bool, fullFileSystem);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString disk = dir.filePath(QStringLiteral("Immagini"));
        const QString folder = QDir(disk).filePath(QStringLiteral("Tingolo"));
        const QImage picture = noisy();
        PictureSaveResult saved;
        if (fullFileSystem) {
            // The small file system is mounted at Immagini, so savePicture itself must create the
            // folder beneath it on the full disk.
            FullFileSystem full(disk);
            if (!full.mounted())
                QSKIP("mounting a small file system needs root on Linux");
            saved = savePicture(folder, QStringLiteral("casa.swf"), When, picture);
            QVERIFY2(!saved.ok, qPrintable(saved.path));
            QVERIFY2(saved.error.startsWith(why), qPrintable(saved.error));
            QVERIFY(saved.path.isEmpty());
            // Hidden entries are listed too, so a leftover temporary file would also fail the
            // test.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        } else {
            QVERIFY(QDir().mkpath(folder));
            // A limit of 1000 is below what the noisy picture's PNG needs, so the write is refused
            // part-way.
            FileSizeLimit limit(1000);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            saved = savePicture(folder, QStringLiteral("casa.swf"), When, picture);
            // The limit is released right after the save, so the checks and the next save are not
            // limited by it.
            limit.release();
            QVERIFY2(!saved.ok, qPrintable(saved.path));
            QVERIFY2(saved.error.startsWith(why), qPrintable(saved.error));
            QVERIFY(saved.path.isEmpty());
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // The same name without a suffix shows that the failed attempt left nothing behind. The
        // equal image shows that the PNG round trip keeps every pixel.
        const PictureSaveResult again = savePicture(folder, QStringLiteral("casa.swf"), When, picture);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(QFileInfo(again.path).fileName(), QStringLiteral("casa 2026-12-13 10-42.png"));
        QCOMPARE(QImage(again.path), picture);
    }
};

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
