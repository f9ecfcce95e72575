// The colouring screen on real drawings: preparing them in the scheme, colouring with the
// mouse in both views, a drawing without a region count, one with more than 50 regions.
#include "ColouringFixture.h"
#include "ContractFixtures.h"
#include "drawing/Drawing.h"
#include "OffscreenDisplays.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "swf/Writer.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

// Joins the FIXTURES_DIR macro and the fixture name into one path, e.g. "regions3.swf" becomes
// FIXTURES_DIR "/fixtures/swf/regions3.swf".
QString contractFixture(const QString &name) { return QStringLiteral(FIXTURES_DIR "/fixtures/swf/") + name; }

// Stage pixels are multiplied by 20 into twips, then mapped by the drawing's stage-to-view
// transform for the widget's own rect. So {200, 120} becomes (4000, 2400) twips before mapping,
// and the result follows the view's current size.
QPoint viewPoint(const DrawingView &view, QPointF stagePx)
{
    return view.drawing().stageToTarget(QRectF(view.rect())).map(stagePx * 20).toPoint();
}

// What a view shows, rendered afresh at its own size.
QColor shownAt(const DrawingView &view, QPointF stagePx)
{
    // The image is painted from the movie at the view's size rather than grabbed from the screen,
    // so the colour read is what the view would draw now.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    view.paintMovie(p, QRectF(image.rect()));
    p.end();
    return image.pixelColor(viewPoint(view, stagePx));
}

} // namespace

// One fixture serves every test function. The QPointer drops to null if the form is destroyed
// elsewhere, so the delete in cleanup then does nothing.
class TestColouringDrawings : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;

private slots:
    void init() { fx.reset(); }
    void cleanup() { delete form; }

    void aDrawingIsPreparedInTheScheme_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("Nero su bianco") << 0 << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("Bianco su nero") << 1 << QColor(0, 0, 0);
        QTest::newRow("Nero su grigio") << 2 << QColor(0xCC, 0xCC, 0xCC);
    }
    void aDrawingIsPreparedInTheScheme()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, fill);
        Settings.ContrastScheme = int16_t(scheme);
        fx.chooseDrawing(contractFixture(QStringLiteral("regions3.swf")));
        // While the cover is up, the drawing is not yet in the scheme.
        bool coveredBeforePrepared = false;
        // This runs inside each fixture wait. A half-second wait with Picture1 still showing and
        // the region count already 3 proves that the count is known before the cover comes down.
        fx.duringWait = [&](double seconds) {
            FormColora *f = formColora();
            if (seconds == 0.5 && f->Picture1->isVisible() && f->RegionCount == 3)
                coveredBeforePrepared = true;
        };
        QVERIFY(fx.open());
        form = formColora();
        QVERIFY(coveredBeforePrepared);
        QCOMPARE(form->RegionCount, int16_t(3));
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(form->RegionColors[n], contrastScheme(scheme)->fill);
        for (DrawingView *view : {form->ShockwaveFlash1, form->ShockwaveFlash2}) {
            for (const char *contour : {"1.c", "2.c", "3.c"})
                QVERIFY(!view->drawing().isVisible(QString::fromLatin1(contour)));
            // Both stage points must show the row's fill in each view, so the hidden contours
            // leave only the filled area visible.
            QCOMPARE(shownAt(*view, {75, 120}), fill);
            QCOMPARE(shownAt(*view, {325, 150}), fill);
        }
        QVERIFY(form->ShockwaveFlash1->drawing().isVisible(QStringLiteral("matita")));
    }

    void clickingARegionColoursItInBothViews()
    {
        // The palette entry is the number 0xFF0000. The colour bar reads it with red in the low
        // byte, so CurrentColorHex becomes "0000FF".
        Settings.PaletteColors[3] = 16711680; // blue
        fx.chooseDrawing(contractFixture(QStringLiteral("regions3.swf")));
        QVERIFY(fx.open());
        form = formColora();
        QTest::mouseClick(form->LabelColori[3], Qt::LeftButton);
        QCOMPARE(form->scan().CurrentColorHex, QStringLiteral("0000FF"));
        QTest::mouseClick(form->ShockwaveFlash1, Qt::LeftButton, {}, viewPoint(*form->ShockwaveFlash1, {200, 120}));
        QCOMPARE(shownAt(*form->ShockwaveFlash1, {200, 120}), QColor(Qt::blue));
        QCOMPARE(shownAt(*form->ShockwaveFlash2, {200, 120}), QColor(Qt::blue));
        // Only the clicked region changes: the point at {75, 120} stays white and region 2 keeps
        // "FFFFFF".
        QCOMPARE(shownAt(*form->ShockwaveFlash2, {75, 120}), QColor(Qt::white)); // the others untouched
        QCOMPARE(form->RegionColors[2], QStringLiteral("FFFFFF"));
    }

    void aDrawingWithoutRegionCountStillColours()
    {
        Settings.ContrastScheme = 2;
        fx.chooseDrawing(contractFixture(QStringLiteral("nocount.swf")));
        QVERIFY(fx.open());
        form = formColora();
        // A drawing without a region count loads with RegionCount 0, and the views show its own
        // colours unchanged.
        QCOMPARE(form->RegionCount, int16_t(0));
        for (DrawingView *view : {form->ShockwaveFlash1, form->ShockwaveFlash2}) {
            QVERIFY(view->drawing().isVisible(QStringLiteral("1.c"))); // nothing hidden
            QCOMPARE(shownAt(*view, {50, 50}), QColor(0xFF, 0xFF, 0xC8)); // nor prefilled
        }
        QTest::mouseClick(form->ShockwaveFlash1, Qt::LeftButton, {}, viewPoint(*form->ShockwaveFlash1, {150, 50}));
        QCOMPARE(shownAt(*form->ShockwaveFlash2, {150, 50}), QColor(Qt::red)); // colour 0
    }

    void moreThanFiftyRegionsAllColourable()
    {
        const QString path = fx.dir.filePath(QStringLiteral("sessanta.swf"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The grid drawing is built in memory with 60 regions and written into the temporary
            // folder.
            const swf::Bytes bytes = fixtures::regionGrid(60, 4);
            f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        }
        Settings.ContrastScheme = 2;
        fx.chooseDrawing(path, QStringLiteral("sessanta.swf"));
        QVERIFY(fx.open());
        form = formColora();
        QCOMPARE(form->RegionCount, int16_t(60));
        // There are 61 entries because regions are numbered from 1 to 60 and index 0 is not one of
        // them.
        QCOMPARE(form->RegionColors.size(), 61);
        QCOMPARE(form->RegionColors[60], QStringLiteral("CCCCCC"));
        QVERIFY(!form->ShockwaveFlash2->drawing().isVisible(QStringLiteral("60.c")));

        // The region step of the scan reaches region 60 and leaves it with its colour back.
        Settings.FillWholeRegion = true;
        form->scan().CurrentColorHex = QStringLiteral("00FF00");
        // Starting from 59, one Colorac step moves the scan to region 60 and shows its "60.i"
        // shape.
        form->scan().ScanIndex = 59;
        form->Colorac();
        QCOMPARE(form->scan().ScanIndex, int16_t(60));
        QVERIFY(form->ShockwaveFlash2->drawing().isVisible(QStringLiteral("60.i")));
        form->RegionColors[60] = QStringLiteral("0000FF"); // as if chosen by scanning
        QStringList trace;
        form->Disegno().setTrace([&](const QString &line) { trace << line; });
        // The next step wraps the index back to 1. Before leaving, it repaints 60.i with the
        // colour stored for that region, which is the "0000FF" set above. The two trace entries
        // carry the prefixes 1 and 2.
        form->Colorac();
        QCOMPARE(form->scan().ScanIndex, int16_t(1));
        QCOMPARE(trace.mid(0, 2), (QStringList{"1 paint 60.i 0000FF", "2 paint 60.i 0000FF"}));
    }
};

// The tests run on a single offscreen display of 1920 × 1080.
TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestColouringDrawings, QSize(1920, 1080))
#include "tst_colouringdrawings.moc"
