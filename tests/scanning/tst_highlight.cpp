// The palette highlight's look from the scanning options on the real colouring screen: its
// width, the ring (black outside, white inside) that shows on any swatch at the four bar
// positions, the swatch that grows, the fade of a resting scan and Ctrl+Shift+R.
#include "ColouringFixture.h"
#include "RingPixels.h"
#include "state/ScanOptions.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "view/WidgetColour.h"
#include "scanning/ScanEngine.h"
#include "scanning/HighlightLook.h"
#include "widgets/HighlightRing.h"

#include <QFrame>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>

namespace {
bool near(QColor a, QColor b) { return nearColour(a, b); }
} // namespace

class TestHighlight : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;

    bool openOnCell0(int bar, double swatch)
    {
        Settings.InputMode = 1;
        Settings.ScanColor = 255; // red
        Settings.PaletteBarPosition = int16_t(bar);
        Settings.PaletteColors[0] = swatch;
        if (!fx.open())
            return false;
        form = formColora();
        form->scan().ScanIndex = 0;
        form->SistemaShape();
        return form->Shape1->isVisible();
    }

private slots:
    void init()
    {
        fx.reset();
        fx.chooseDrawing(QString());
        ScanOptions = {};
    }
    void cleanup()
    {
        delete form;
        ScanOptions = {};
    }

    // From the frame's outer edge inwards, across its side nearest the drawing's middle:
    // the rings and the band where the look puts them, then the swatch itself.
    void ringShowsOnAnySwatch_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("swatch");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        const struct {
            const char *name;
            double colour;
        } swatches[] = {{"black", 0}, {"white", 0xFFFFFF}, {"red as the frame", 255}};
        for (int bar = 0; bar < 4; ++bar) {
            for (const auto &s : swatches)
                QTest::addRow("bar %d, %s swatch, ringed", bar, s.name) << bar << s.colour << 1 << 20;
        }
        QTest::newRow("plain, thin") << 0 << 0.0 << 0 << 2;
        QTest::newRow("plain, wider") << 2 << double(0xFFFFFF) << 0 << 8;
        QTest::newRow("ringed, thin") << 0 << 0.0 << 1 << 2;
    }
    void ringShowsOnAnySwatch()
    {
        QFETCH(int, bar);
        QFETCH(double, swatch);
        QFETCH(int, style);
        QFETCH(int, width);
        ScanOptions.HighlightStyle = style;
        ScanOptions.HighlightWidth = width;
        QVERIFY(openOnCell0(bar, swatch));
        const QLabel *cell = form->LabelColori[0];
        QCOMPARE(form->Shape1->geometry(), cell->geometry());
        const int side = std::min(cell->width(), cell->height());
        const HighlightLook look = highlightLook(0, form->height(), side);
        // As wide as asked, or a quarter of the swatch each side when that is less.
        QVERIFY(look.band + 2 * look.ring <= std::max(3, side / 4));
        if (width == 2)
            QCOMPARE(look.band, std::max(1, qRound(width * form->height() / 1080.0)));
        QCOMPARE(look.ring > 0, style > 0);

        const QImage shot = form->grab().toImage();
        const QPoint origin = form->Shape1->mapTo(form, QPoint(0, 0));
        const int y = origin.y() + form->Shape1->height() / 2;
        auto at = [&](int inset) { return shot.pixelColor(origin.x() + inset, y); };
        const QColor red(255, 0, 0);
        if (style) {
            QVERIFY(near(at(look.ring / 2), Qt::black));
            QVERIFY(near(at(look.ring + look.band / 2), red));
            QVERIFY(near(at(2 * look.ring + look.band - 1 - look.ring / 2), Qt::white));
        } else {
            QVERIFY(near(at(look.band - 1), red));
        }
        // Inside the rings the swatch's own grey edge, then the swatch.
        QVERIFY(near(at(2 * look.ring + look.band), QColor(128, 128, 128)));
        QVERIFY(near(at(form->Shape1->width() / 2), colourFromNumber(swatch)));
    }

    void swatchGrowsByAFifth()
    {
        ScanOptions.HighlightStyle = 2;
        QVERIFY(openOnCell0(0, 0x00FF00));
        const QRect cell = form->LabelColori[0]->geometry();
        const QRect frame = form->Shape1->geometry();
        QCOMPARE(frame.center(), cell.center());
        QVERIFY(std::abs(frame.width() - cell.width() * 1.2) <= 2);
        QVERIFY(std::abs(frame.height() - cell.height() * 1.2) <= 2);
        QVERIFY(form->Shape1->styleSheet().contains(QStringLiteral("background: #00ff00")));
        // The menu cell grows with no colour of its own.
        form->scan().ScanIndex = int16_t(Settings.ColorCount);
        form->SistemaShape();
        QVERIFY(form->Shape1->styleSheet().contains(QStringLiteral("background: transparent")));
    }

    // The menu's lit button: the ring over it on the menu panel, grown by a fifth with style 2,
    // following the scan; nothing over it at the defaults.
    void menuButtonHighlight_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::newRow("defaults") << 0 << 0;
        QTest::newRow("ringed") << 1 << 0;
        QTest::newRow("ringed, 12 px") << 1 << 12;
        QTest::newRow("ringed and grown") << 2 << 12;
    }
    void menuButtonHighlight()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        ScanOptions.HighlightStyle = style;
        ScanOptions.HighlightWidth = width;
        QVERIFY(openOnCell0(0, 0));
        form->scan().ScanIndex = int16_t(Settings.ColorCount);
        form->scan().manualEnter(); // the menu opens on its first button
        QVERIFY(form->Picture5->isVisible());
        HighlightRing *ring = form->MenuRing;
        QCOMPARE(ring->isVisible(), style > 0 || width > 0);
        if (!ring->isVisible())
            return;
        for (int button : {0, 2}) {
            if (button)
                form->scan().manualSpace(), form->scan().manualSpace();
            const QFrame *b = form->Picture6[size_t(button)];
            QCOMPARE(ring->item(), b);
            QVERIFY(ring->geometry().contains(b->geometry()));
            QVERIFY(std::abs(ring->width() - b->width() * (style == 2 ? 1.2 : 1.0)) <= 2);
            const QImage shot = form->grab().toImage();
            const QPoint edge = ring->mapTo(form, QPoint(0, ring->height() / 2));
            QCOMPARE(ringFault(shot, edge, ring->look().band, ring->look().ring, QColor(255, 0, 0)), QString());
        }
    }

    // The contour of the scanned region, on a region that already has the colour: ringed,
    // the black and the white show where the plain contour vanished into the region.
    void regionContourSeenOnItsOwnColour_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("plain") << 0;
        QTest::newRow("ringed") << 1;
    }
    void regionContourSeenOnItsOwnColour()
    {
        QFETCH(int, style);
        ScanOptions.HighlightStyle = style;
        ScanOptions.HighlightWidth = 12;
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        Settings.PaletteColors[0] = 255; // red, the colour region 1 gets
        QVERIFY(openOnCell0(0, 255));
        QVERIFY(form->RegionCount >= 2);
        form->scan().manualEnter(); // red chosen
        form->scan().manualEnter(); // region 1 coloured red
        QCOMPARE(form->RegionColors.value(1).toUpper(), QStringLiteral("FF0000"));
        DrawingView *view = form->ShockwaveFlash1;
        const QImage before = view->grab().toImage();
        form->scan().manualEnter(); // red chosen again: region 1's contour lit in red, on red
        QCOMPARE(int(form->scan().ScanPhase), int(ColouringScan::RegionPhase));
        QVERIFY(view->drawing().isVisible(contourPath(1)));
        const QImage after = view->grab().toImage();
        int black = 0, white = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    black += nearColour(after.pixelColor(x, y), Qt::black);
                    white += nearColour(after.pixelColor(x, y), Qt::white);
                }
        if (style) {
            QVERIFY2(black > 100 && white > 100, qPrintable(QStringLiteral("black %1, white %2").arg(black).arg(white)));
        } else {
            QCOMPARE(white, 0);
        }
        // Leaving the region takes the ring away with the contour.
        form->scan().manualSpace();
        QVERIFY(!view->drawing().isVisible(contourPath(1)));
    }

    // A scan resting in the menu fades the lit button (its colour, and the ring over it) until
    // the press that wakes it.
    void restingInTheMenuFadesTheLitButton_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("defaults") << 0;
        QTest::newRow("ringed and grown") << 2;
    }
    void restingInTheMenuFadesTheLitButton()
    {
        QFETCH(int, style);
        Settings.InputMode = 2;
        ScanOptions.LoopsBeforePause = 1;
        ScanOptions.HighlightStyle = style;
        QVERIFY(fx.open());
        form = formColora();
        ScanEngine &engine = form->scan().engine();
        form->scan().ScanIndex = int16_t(Settings.ColorCount);
        form->scan().automaticChoice(); // the menu opens on its first button
        QCOMPARE(form->scan().ScanPhase, int16_t(ColouringScan::MenuPhase));
        for (int i = 0; i <= form->scan().menuItemCount() && !engine.resting(); ++i)
            engine.Timer1_Timer();
        QVERIFY(engine.resting());
        QCOMPARE(form->scan().MenuIndex, int16_t(0));
        const QFrame *button = form->Picture6[0];
        QVERIFY(backColour(button) != Settings.ScanColor);
        QCOMPARE(bool(form->MenuRing->graphicsEffect()), style > 0);
        QVERIFY(!form->Shape1->graphicsEffect());

        engine.keyPressed(KeySpace, false);
        engine.keyReleased(KeySpace, false);
        QVERIFY(!engine.resting());
        QCOMPARE(form->scan().MenuIndex, int16_t(0)); // the press only woke it
        QCOMPARE(backColour(button), Settings.ScanColor);
        QVERIFY(!form->MenuRing->graphicsEffect());
    }

    void restingFadesAndResetBringsTheDefaultsBack()
    {
        Settings.InputMode = 2;
        ScanOptions.LoopsBeforePause = 1;
        ScanOptions.HighlightStyle = 1;
        ScanOptions.AcceptTime = 500;
        ScanOptions.SaveOnLeave = 1;
        ScanOptions.KeepWork = 1;
        ScanOptions.WorkFirst = 1;
        QVERIFY(fx.open());
        form = formColora();
        for (int i = 0; i <= Settings.ColorCount; ++i)
            form->scan().engine().Timer1_Timer();
        QVERIFY(form->scan().engine().resting());
        QVERIFY(form->Shape1->graphicsEffect());

        QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ScanOptions.AcceptTime, 0);
        QCOMPARE(ScanOptions.LoopsBeforePause, 0);
        QCOMPARE(ScanOptions.HighlightStyle, 0);
        QCOMPARE(ScanOptions.SaveOnLeave, 1); // no scanning options: the child's work stays kept
        QCOMPARE(ScanOptions.KeepWork, 1);
        QCOMPARE(ScanOptions.WorkFirst, 1);
        QVERIFY(!form->scan().engine().resting());
        QVERIFY(!form->Shape1->graphicsEffect());
        QVERIFY(!form->Shape1->styleSheet().contains(QStringLiteral("black")));
        QVERIFY(form->Timer1->isActive());
    }
};

QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
