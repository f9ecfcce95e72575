// The import against the drawings its pages were made from: on clean pages and scans, on clip
// art already coloured with flat fills under dark outlines (a fill, however dark, is an area to
// colour and not line art), and on small JPEG scans with thin lines (no area merged or lost).
#include "ImportFixtures.h"
#include "ImportQuality.h"

#include "import/Importer.h"

#include <QTest>

class TestImportQuality : public QObject {
    Q_OBJECT

private slots:
    void pagesImportAsTheirDrawings_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<double>("degrees"); // a scan's tilt (see scanOfCleanPage), NAN for none
        QTest::addColumn<double>("minFound");  // share of the reference's areas
        QTest::addColumn<double>("maxExtraLine"); // share of the page
        const double none = qQNaN();
        // Clean pages and scans (fixtures/make-fixtures.sh): white areas under black lines.
        QTest::newRow("albero clean") << "albero.png" << "albero.png" << none << 1.0 << 0.0;
        QTest::newRow("albero scan") << "albero-scan.jpg" << "albero.png" << 2.0 << 1.0 << 0.001;
        QTest::newRow("pesce clean") << "pesce.png" << "pesce.png" << none << 1.0 << 0.0;
        QTest::newRow("pesce cut 3 px") << "pesce-gaps.jpg" << "pesce.png" << -1.5 << 1.0 << 0.001;
        // Clip art in flat greys and colours, each area its own colour: its own reference. Line
        // drawn inside the fills was 0.8 to 6.8 % of the page, with up to half the areas lost.
        QTest::newRow("casa filled") << "casa-piena.png" << "casa-piena.png" << none << 1.0 << 0.002;
        QTest::newRow("granchio filled") << "granchio-pieno.png" << "granchio-pieno.png" << none << 1.0 << 0.002;
        QTest::newRow("orsetto filled") << "orsetto-pieno.png" << "orsetto-pieno.png" << none << 1.0 << 0.002;
        QTest::newRow("orsetto filled, scanned") << "orsetto-scansione.jpg" << "orsetto-pieno.png" << none << 0.9 << 0.002;
        // Lines of 0.75 px printed at 600 x 450, JPEG quality 40; the reference is the drawing's
        // regions without the lines, so the eyes and nostrils drawn solid count as extra line.
        // Thresholded alone, these lines break up and three areas in four merge.
        QTest::newRow("mucca small jpeg") << "mucca-piccolo.jpg" << "mucca-riferimento.png" << none << 0.9 << 0.005;
        QTest::newRow("fiore small jpeg") << "fiore-piccolo.jpg" << "fiore-riferimento.png" << none << 0.9 << 0.005;
        QTest::newRow("macchina small jpeg") << "macchina-piccolo.jpg" << "macchina-riferimento.png" << none << 0.9 << 0.005;
    }
    void pagesImportAsTheirDrawings()
    {
        QFETCH(QString, picture);
        QFETCH(QString, reference);
        QFETCH(double, degrees);
        QFETCH(double, minFound);
        QFETCH(double, maxExtraLine);
        const QImage image(importFixture(picture));
        const QImage clean(importFixture(reference));
        QVERIFY(!image.isNull() && !clean.isNull());
        const ImportOptions options;
        const ImportResult result = findPictureRegions(image, options);
        QVERIFY(result.error.isEmpty());
        const QTransform toPicture = qIsNaN(degrees) ? QTransform() : scanOfCleanPage(degrees);
        const int minArea = int(options.minRegionPercent / 100.0 * clean.width() * clean.height()) + 1;
        const ImportFigures figures = importFigures(result.map, image.size(), clean, toPicture, minArea);
        qInfo("%d areas, %d found (%.3f), extra line %.4f of the page, %d regions", figures.areas, figures.found,
              figures.foundShare(), figures.extraLine, result.map.count);
        QVERIFY(figures.areas > 5);
        QVERIFY2(figures.foundShare() >= minFound, qPrintable(QString::number(figures.foundShare())));
        QVERIFY2(figures.extraLine <= maxExtraLine, qPrintable(QString::number(figures.extraLine)));
    }
};

QTEST_MAIN(TestImportQuality)
#include "tst_importquality.moc"
