// Finding regions in line art: counts on clean and scanned pages, gap closing, 4-connection,
// crumbs given to their neighbours, reading order, the outside ground, nothing to colour.
#include "ImportFixtures.h"

#include "import/DistanceTransform.h"
#include "import/Importer.h"
#include "import/LineMask.h"
#include "import/RegionFinder.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

class TestRegionFinder : public QObject {
    Q_OBJECT

    static RegionMap regionsOf(const QImage &image, ImportOptions options = {})
    {
        return findRegions(lineMaskOf(image), options);
    }

private slots:
    void countsOnPagesAndScans_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("closeGaps");
        QTest::addColumn<int>("expected");
        // The drawings' own counts: regions "1".."13" of drawings/28-albero.svg and "1".."15"
        // of drawings/42-pesce.svg (fixtures/make-fixtures.sh renders them), each inside a
        // frame; on a scan the page around the tilted frame is the outside ground.
        QTest::newRow("albero clean") << "albero.png" << true << 3 << 13;
        QTest::newRow("albero scan, outside") << "albero-scan.jpg" << true << 3 << 14;
        QTest::newRow("albero scan, no outside") << "albero-scan.jpg" << false << 3 << 13;
        QTest::newRow("pesce clean") << "pesce.png" << true << 3 << 15;
        QTest::newRow("pesce cut 3 px, outside") << "pesce-gaps.jpg" << true << 3 << 16;
        QTest::newRow("pesce cut 3 px, no outside") << "pesce-gaps.jpg" << false << 3 << 15;
    }
    void countsOnPagesAndScans()
    {
        QFETCH(QString, picture);
        QFETCH(bool, background);
        QFETCH(int, closeGaps);
        QFETCH(int, expected);
        const QImage image(importFixture(picture));
        QVERIFY(!image.isNull());
        ImportOptions options;
        options.background = background;
        options.closeGapsPx = closeGaps;
        QCOMPARE(regionsOf(image, options).count, expected);
    }

    void cutOutlinesLeakWithoutGapClosing()
    {
        ImportOptions options;
        options.background = false;
        options.closeGapsPx = 0;
        QVERIFY(regionsOf(QImage(importFixture(QStringLiteral("pesce-gaps.jpg"))), options).count < 15);
    }

    // Each region of a scan lies where the same region of the page it was printed from lies.
    void scanRegionsMatchThePage_data()
    {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("page");
        QTest::newRow("albero") << "albero-scan.jpg" << 2.0 << "albero.png";
        QTest::newRow("pesce") << "pesce-gaps.jpg" << -1.5 << "pesce.png";
    }
    void scanRegionsMatchThePage()
    {
        QFETCH(QString, scan);
        QFETCH(double, degrees);
        QFETCH(QString, page);
        ImportOptions options;
        options.background = false;
        const RegionMap scanned = regionsOf(QImage(importFixture(scan)), options);
        const RegionMap clean = regionsOf(QImage(importFixture(page)), options);
        QCOMPARE(scanned.count, clean.count);
        const QTransform back = scanOfCleanPage(degrees).inverted();
        std::set<int> hit;
        for (int n = 1; n <= scanned.count; ++n) {
            const QPoint at = scanned.interior[n - 1];
            QCOMPARE(scanned.region[size_t(at.y()) * scanned.width + at.x()], n);
            const QPoint onPage = back.map(QPointF(at)).toPoint();
            hit.insert(clean.region[size_t(onPage.y()) * clean.width + onPage.x()]);
        }
        QCOMPARE(int(hit.size()), clean.count);
        QVERIFY(!hit.count(0));
    }

    void gapsUpToTheWidthAreClosed_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("closeGaps");
        QTest::addColumn<int>("rooms");
        QTest::newRow("no gap") << 0 << 3 << 2;
        QTest::newRow("1 px closed") << 1 << 3 << 2;
        QTest::newRow("2 px closed") << 2 << 3 << 2;
        QTest::newRow("3 px closed") << 3 << 3 << 2;
        QTest::newRow("6 px open") << 6 << 3 << 1;
        QTest::newRow("6 px closed when asked") << 6 << 6 << 2;
        QTest::newRow("1 px open without closing") << 1 << 0 << 1;
    }
    void gapsUpToTheWidthAreClosed()
    {
        QFETCH(int, gap);
        QFETCH(int, closeGaps);
        QFETCH(int, rooms);
        ImportOptions options;
        options.closeGapsPx = closeGaps;
        options.background = false;
        const RegionMap map = regionsOf(twoRooms(gap), options);
        QCOMPARE(map.count, rooms);
        // The rooms still reach the wall everywhere: closing draws no line of its own.
        if (rooms == 2 && gap > 0) {
            const int y = 140 + gap / 2;
            QVERIFY(map.region[size_t(y) * map.width + 195] > 0);
            QVERIFY(!map.line[size_t(y) * map.width + 200]);
        }
    }

    // Gap closing widens the lines by a radius; the quick test must agree with the exact
    // distance everywhere, picture edges and corners included.
    void wideningAgreesWithTheExactDistance_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("radius");
        QTest::newRow("radius 0") << 40 << 30 << 25 << 0;
        QTest::newRow("radius 1") << 40 << 30 << 25 << 1;
        QTest::newRow("radius 2, sparse") << 64 << 48 << 6 << 2;
        QTest::newRow("radius 5, one row") << 70 << 1 << 4 << 5;
        QTest::newRow("radius 5, one column") << 1 << 70 << 4 << 5;
        QTest::newRow("radius 7, dense") << 50 << 50 << 300 << 7;
        QTest::newRow("nothing marked") << 20 << 20 << 0 << 3;
    }
    void wideningAgreesWithTheExactDistance()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, marks);
        QFETCH(int, radius);
        std::mt19937 random(uint32_t(width * 31 + height * 7 + marks + radius));
        std::vector<uint8_t> marked(size_t(width) * height, 0);
        for (int i = 0; i < marks; ++i)
            marked[random() % marked.size()] = 1;
        const std::vector<int32_t> exact = squaredDistanceTo(marked, width, height);
        const std::vector<uint8_t> near = withinDistanceOf(marked, width, height, radius);
        QCOMPARE(near.size(), marked.size());
        for (size_t p = 0; p < near.size(); ++p)
            QVERIFY2(bool(near[p]) == (exact[p] <= radius * radius),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(p % size_t(width)).arg(p / size_t(width))));
    }
    // The quick distance used for "how deep" stays within its 8 % of the exact one.
    void chamferStaysNearTheExactDistance_data()
    {
        QTest::addColumn<int>("marks");
        QTest::newRow("one mark") << 1;
        QTest::newRow("a few") << 7;
        QTest::newRow("many") << 200;
    }
    void chamferStaysNearTheExactDistance()
    {
        QFETCH(int, marks);
        const int width = 90, height = 70;
        std::mt19937 random{uint32_t(marks)};
        std::vector<uint8_t> marked(size_t(width) * height, 0);
        for (int i = 0; i < marks; ++i)
            marked[random() % marked.size()] = 1;
        const std::vector<int32_t> exact = squaredDistanceTo(marked, width, height);
        const std::vector<int32_t> quick = chamferDistanceTo(marked, width, height);
        for (size_t p = 0; p < quick.size(); ++p) {
            const double e = std::sqrt(double(exact[p])), q = quick[p] / 3.0;
            QVERIFY2(std::abs(q - e) <= 0.09 * e + 1e-9, qPrintable(QStringLiteral("pixel %1: %2 for %3").arg(p).arg(q).arg(e)));
        }
    }

    void diagonalTouchDoesNotLeak()
    {
        // A one-pixel staircase from corner to corner splits the square in two.
        QImage image = whitePage(200, 200);
        for (int i = 0; i < 200; ++i)
            image.setPixel(i, i, qRgb(0, 0, 0));
        ImportOptions options;
        options.closeGapsPx = 0;
        options.minRegionPercent = 0;
        QCOMPARE(regionsOf(image, options).count, 2);
    }

    void outsideGroundIsARegionUnlessRefused()
    {
        ImportOptions options;
        QCOMPARE(regionsOf(twoRooms(0), options).count, 3);
        options.background = false;
        const RegionMap map = regionsOf(twoRooms(0), options);
        QCOMPARE(map.count, 2);
        QCOMPARE(map.region[0], 0);
    }

    void crumbsJoinTheirNeighbours()
    {
        // Hatching in one room: small light holes in a dark grid, and dark specks in the other.
        QImage image = twoRooms(0);
        {
            QPainter p(&image);
            p.setPen(QPen(Qt::black, 2));
            for (int x = 70; x < 180; x += 6)
                p.drawLine(x, 70, x, 120);
            for (int y = 70; y <= 120; y += 6)
                p.drawLine(70, y, 180, y);
            for (int i = 0; i < 40; ++i)
                image.setPixel(220 + (i * 37) % 110, 70 + (i * 53) % 160, qRgb(0, 0, 0));
        }
        const RegionMap map = regionsOf(image);
        QCOMPARE(map.count, 3);
        // No pixel is lost: each lies in a region, under the line art or not.
        QVERIFY(std::none_of(map.region.begin(), map.region.end(), [](int32_t r) { return r == 0; }));
    }

    void regionsAreNumberedInReadingOrder()
    {
        // Two rows of boxes, slightly uneven within each row.
        QImage image = whitePage(600, 400);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 6));
        const int jitter[6] = {0, 12, -8, 10, -6, 0};
        for (int i = 0; i < 6; ++i)
            p.drawRect(40 + (i % 3) * 190, 40 + (i / 3) * 190 + jitter[i], 140, 120);
        p.end();
        ImportOptions options;
        options.background = false;
        const RegionMap map = regionsOf(image, options);
        QCOMPARE(map.count, 6);
        for (int n = 1; n <= 6; ++n) {
            const QPoint at = map.interior[n - 1];
            QCOMPARE((at.x() - 40) / 190, (n - 1) % 3);
            QCOMPARE((at.y() - 30) / 190, (n - 1) / 3);
        }
    }

    void nothingToColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("all white") << QColor(Qt::white);
        QTest::newRow("all black") << QColor(Qt::black);
    }
    void nothingToColour()
    {
        QFETCH(QColor, colour);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(colour);
        const ImportResult result = findPictureRegions(image, {});
        QCOMPARE(result.map.count, 0);
        QVERIFY(!result.error.isEmpty());
    }

    void colourFillsAreGroundAndGreyIsLine()
    {
        // A grey outline round a red disc on white: the disc's colour is not a line.
        QImage image = whitePage(300, 300);
        QPainter p(&image);
        p.setPen(QPen(QColor(110, 110, 110), 6));
        p.setBrush(QColor(230, 20, 20));
        p.drawEllipse(50, 50, 200, 200);
        p.end();
        const RegionMap map = regionsOf(image);
        QCOMPARE(map.count, 2);
        QVERIFY(map.line[size_t(50) * 300 + 150]);   // the outline at the top
        QVERIFY(!map.line[size_t(150) * 300 + 150]); // the red middle
    }

    // Clip art already coloured: a disc under a black outline, beside a thin black square.
    // Whatever the disc's fill, the outline stays line; a fill that stands apart from the ink
    // is an area to colour, a solid black one is a shape of the drawing and stays line.
    void flatFillsAreAreasNotLines_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("area");
        QTest::newRow("mid grey") << QColor(128, 128, 128) << true;
        QTest::newRow("dark grey") << QColor(80, 80, 80) << true;
        QTest::newRow("navy") << QColor(0, 0, 110) << true;
        QTest::newRow("brown") << QColor(90, 60, 30) << true;
        QTest::newRow("light grey") << QColor(200, 200, 200) << true;
        QTest::newRow("black") << QColor(0, 0, 0) << false;
        QTest::newRow("near black") << QColor(20, 20, 20) << false;
    }
    void flatFillsAreAreasNotLines()
    {
        QFETCH(QColor, fill);
        QFETCH(bool, area);
        QImage image = whitePage(400, 300);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 6));
        p.drawRect(250, 100, 100, 100);
        p.setBrush(fill);
        p.drawEllipse(QPoint(130, 150), 90, 90);
        p.end();
        const LineMask mask = lineMaskOf(image);
        const auto lineAt = [&](int x, int y) { return bool(mask.line[size_t(y) * mask.width + x]); };
        QVERIFY(lineAt(130, 60));   // the disc's outline, top
        QVERIFY(lineAt(41, 150));   // and left
        QVERIFY(lineAt(250, 150));  // the square's
        QCOMPARE(lineAt(130, 150), !area);
        QCOMPARE(lineAt(130, 70), !area); // near the outline, inside
        int lineInside = 0;
        for (int y = 70; y <= 230; ++y)
            for (int x = 50; x <= 210; ++x)
                if (std::hypot(x - 130, y - 150) < 84 && lineAt(x, y))
                    ++lineInside;
        QCOMPARE(lineInside > 0, !area);
        ImportOptions options;
        options.background = false;
        QCOMPARE(findRegions(mask, options).count, area ? 2 : 1);
    }

    // A page printed small: outlines under a pixel wide, lighter than the line threshold, still
    // close the rooms; a flat light grey patch beside them draws no line.
    void linesThinnerThanAPixelCount_data()
    {
        QTest::addColumn<int>("shade");
        QTest::addColumn<double>("width");
        QTest::newRow("0.7 px black") << 0 << 0.7;
        QTest::newRow("1 px grey") << 175 << 1.0;
        QTest::newRow("0.5 px dark grey") << 60 << 0.5;
    }
    void linesThinnerThanAPixelCount()
    {
        QFETCH(int, shade);
        QFETCH(double, width);
        QImage image = whitePage(300, 220);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(20, 20, 40, 40, QColor(215, 215, 215));
        p.setPen(QPen(QColor(shade, shade, shade), width));
        p.drawRect(QRectF(80.3, 40.6, 180, 140));
        p.drawLine(QPointF(170.5, 40.6), QPointF(170.5, 180.6));
        p.drawLine(QPointF(80.3, 40.6), QPointF(170.5, 180.6)); // a slanted wall too
        p.end();
        const LineMask mask = lineMaskOf(image);
        for (int y = 15; y < 65; ++y)
            for (int x = 15; x < 65; ++x)
                QVERIFY2(!mask.line[size_t(y) * mask.width + x], qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        ImportOptions options;
        options.background = false;
        QCOMPARE(findRegions(mask, options).count, 3);
    }

    void largePicturesAreScaledDown()
    {
        const QImage page(importFixture(QStringLiteral("albero.png")));
        ImportOptions options;
        options.maxSizePx = 400;
        const ImportResult result = findPictureRegions(page, options);
        QVERIFY(result.scaled);
        QCOMPARE(result.map.width, 400);
        QCOMPARE(result.map.height, 300);
        QCOMPARE(result.map.count, 13); // drawings/28-albero.svg's regions, as above
    }

    // More than MaxImportedRegions regions: the picture is traced again smaller, up to three
    // times (each 0.6 of the one before) while it is over 400 pixels long, and what is still
    // too busy keeps only its largest regions.
    void tooManyRegionsShrinkThePicture_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("width");  // of the size traced in the end
        QTest::addColumn<bool>("capped");
        QTest::addColumn<QPoint>("large"); // in a large region that must stay one
        QTest::addColumn<QPoint>("other"); // in another large region
        // A thick frame with a wall, the left room ruled into 1 px squares of 36 px: at 0.6 the
        // rules turn grey and some squares merge, leaving fewer than the cap.
        QImage ruled = whitePage(1600, 1200);
        {
            QPainter p(&ruled);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const QRect &wall : {QRect(100, 100, 1400, 16), QRect(100, 1084, 1400, 16), QRect(100, 100, 16, 1000),
                                      QRect(1484, 100, 16, 1000), QRect(792, 100, 16, 1000)})
                p.drawRect(wall);
            for (int x = 100; x < 792; x += 36)
                p.drawRect(x, 100, 1, 1000);
            for (int y = 100; y < 1100; y += 36)
                p.drawRect(100, y, 692, 1);
        }
        QTest::newRow("rules that merge at 960") << ruled << 960 << false << QPoint(1150, 600) << QPoint(50, 50);
        // 4 px rules every 50 px over the whole page but for two large rooms: too busy at every
        // size, so traced at 1600 × 0.6³ and cut to the largest regions, the rooms among them.
        QImage grid = whitePage(1600, 1200);
        {
            QPainter p(&grid);
            for (int x = 0; x <= 1600; x += 50)
                p.fillRect(std::min(x, 1596), 0, 4, 1200, Qt::black);
            for (int y = 0; y <= 1200; y += 50)
                p.fillRect(0, std::min(y, 1196), 1600, 4, Qt::black);
            p.fillRect(604, 404, 396, 396, Qt::white);
            p.fillRect(104, 104, 296, 296, Qt::white);
        }
        QTest::newRow("a grid too busy at every size") << grid << 345 << true << QPoint(800, 600) << QPoint(250, 250);
    }
    void tooManyRegionsShrinkThePicture()
    {
        QFETCH(QImage, picture);
        QFETCH(int, width);
        QFETCH(bool, capped);
        QFETCH(QPoint, large);
        QFETCH(QPoint, other);
        QVERIFY(regionsOf(picture).capped); // too many at the picture's own size
        const ImportResult result = findPictureRegions(picture, ImportOptions{});
        QVERIFY(result.error.isEmpty());
        QVERIFY(result.scaled);
        QCOMPARE(result.map.width, width);
        QCOMPARE(result.map.capped, capped);
        if (capped)
            QCOMPARE(result.map.count, MaxImportedRegions);
        else
            QVERIFY(result.map.count < MaxImportedRegions);
        const double scale = double(result.map.width) / picture.width();
        const auto regionAt = [&](QPoint p) {
            return result.map.region[size_t(int(p.y() * scale)) * size_t(result.map.width) + size_t(int(p.x() * scale))];
        };
        QVERIFY(regionAt(large) > 0);
        QVERIFY(regionAt(other) > 0);
        QVERIFY(regionAt(large) != regionAt(other));
    }
};

QTEST_MAIN(TestRegionFinder)
#include "tst_regionfinder.moc"
