// Every picture the screens use is in the resources and is a valid SVG of the expected shape.
#include "assets/Pictures.h"
#include "widgets/SvgImage.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any row asks picturePath for a file.
    void initTestCase() { initPictures(); }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Names carry no extension. Each size is the picture's declared default size, not a
        // rendered one.
        QTest::newRow("left arrow") << "freccia-sinistra" << QSize(60, 60);
        QTest::newRow("right arrow") << "freccia-destra" << QSize(60, 60);
        QTest::newRow("menu arrow") << "freccia-menu" << QSize(60, 60);
        QTest::newRow("printer") << "stampante" << QSize(100, 100);
        QTest::newRow("folder") << "cartella" << QSize(100, 100);
        QTest::newRow("palette") << "tavolozza" << QSize(120, 100);
        QTest::newRow("bee") << "ape" << QSize(100, 100);
        QTest::newRow("settings gear") << "ingranaggio" << QSize(100, 100);
        QTest::newRow("confirm") << "conferma" << QSize(100, 100);
        QTest::newRow("voice face") << "bocca" << QSize(128, 100);
        // Adds rows "scheme 0" to "scheme 3" for the pictures schema0 to schema3, all 124 × 100.
        for (int scheme = 0; scheme < 4; ++scheme)
            QTest::newRow(qPrintable(QStringLiteral("scheme %1").arg(scheme)))
                << QStringLiteral("schema%1").arg(scheme) << QSize(124, 100);
        QTest::newRow("credits 1") << "crediti1" << QSize(278, 106);
        QTest::newRow("credits 2") << "crediti2" << QSize(199, 195);
        QTest::newRow("pointer") << "puntatore" << QSize(32, 32);
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QSvgRenderer renderer(picturePath(name));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), size);
        // It paints something: not everything stays transparent.
        QImage image(size, QImage::Format_ARGB32);
        // Starting fully transparent means that only pixels the SVG paints get an alpha above
        // zero.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // More than a tenth of the pixels must be painted, using integer division. For a 60 × 60
        // arrow that is 3600 / 10 = 360, so at least 361 pixels.
        QVERIFY(painted > image.width() * image.height() / 10);
    }

    // Nothing in the folder that the resources leave out.
    void everyFileIsBundled()
    {
        // Both lists use QDir's default name sort, so the comparison fails on any file present in
        // one place but not the other, whatever order the disk gives.
        const QStringList files = QDir(QStringLiteral(FIXTURES_DIR "/../assets/pictures")).entryList(QDir::Files);
        const QStringList bundled = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
        QCOMPARE(bundled, files);
    }

    // Scheme samples show the scheme's own background: white, black, light grey, black.
    void schemeBackgrounds_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("black on white") << 0 << QColor(0xff, 0xff, 0xff);
        QTest::newRow("white on black") << 1 << QColor(0, 0, 0);
        QTest::newRow("black on grey") << 2 << QColor(0xe0, 0xe0, 0xe0);
        QTest::newRow("grey on black") << 3 << QColor(0, 0, 0);
    }
    void schemeBackgrounds()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, background);
        QSvgRenderer renderer(picturePath(QStringLiteral("schema%1").arg(scheme)));
        // RGB32 has no alpha, so the colour compared below is opaque, like the expected one.
        QImage image(renderer.defaultSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // Pixel (2, 2) lies near the top-left corner, where the sample's background is expected.
        QCOMPARE(image.pixelColor(2, 2), background);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
