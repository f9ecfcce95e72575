// The palette highlight's look from the scanning options on the real colouring screen: its
// width, the ring (black outside, white inside) that shows on any swatch at the four bar
// positions, the swatch that grows, the fade of a resting scan and Ctrl+Shift+R.
#include "ColouringFixture.h"
#include "app/ScanOptions.h"
#include "drawing/DrawingProtocol.h"
#include "scanning/HighlightLook.h"

#include <QFrame>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>

namespace {

// Whether two colours are the same to the eye (the grab may round a little).
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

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

    void restingFadesAndResetBringsTheDefaultsBack()
    {
        Settings.InputMode = 2;
        ScanOptions.LoopsBeforePause = 1;
        ScanOptions.HighlightStyle = 1;
        ScanOptions.AcceptTime = 500;
        ScanOptions.SaveOnLeave = 1;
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
        QCOMPARE(ScanOptions.SaveOnLeave, 1); // no scanning option
        QVERIFY(!form->scan().engine().resting());
        QVERIFY(!form->Shape1->graphicsEffect());
        QVERIFY(!form->Shape1->styleSheet().contains(QStringLiteral("black")));
        QVERIFY(form->Timer1->isActive());
    }
};

QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
