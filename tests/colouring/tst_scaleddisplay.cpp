// A 3840 x 2160 display with the desktop's scale factor 2: both screens fill it exactly as
// they fill a 1920 x 1080 display, and their pictures are drawn for the real pixels.
#include "ChooserTestSetup.h"
#include "ColouringFixture.h"
#include "OffscreenDisplays.h"
#include "platform/clsResize.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

namespace {
int scaled(int twips, int pixels, int designTwips) { return int(std::lround(double(twips) * pixels / designTwips)); }
} // namespace

class TestScaledDisplay : public QObject {
    Q_OBJECT
private slots:
    void theDisplayIsSeenAt1920x1080()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(screen->devicePixelRatio(), 2.0);
    }

    void colouringScreenFillsItAsAt1920x1080()
    {
        ColouringFixture fx;
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        std::unique_ptr<FormColora> form(ColouringFixture::open());
        QVERIFY(form);
        QCOMPARE(form->geometry(), QRect(0, 0, 1920, 1080));
        // The inner area below the menu bar, and every control in it by the layout's ratios.
        const int bar = form->Client->y();
        QVERIFY(bar >= 0 && bar < 80);
        QCOMPARE(form->Client->geometry(), QRect(0, bar, 1920, 1080 - bar));
        const QSize design = designSize(form->Client);
        QVERIFY(design.isValid());
        int controls = 0;
        for (QWidget *w : form->Client->findChildren<QWidget *>()) {
            const QVariant d = w->property("designRect");
            if (!d.isValid() || w->parentWidget() != form->Client || !w->property("tag").toString().isEmpty())
                continue;
            const QRect r = d.toRect();
            const QRect expected(scaled(r.x(), 1920, design.width()), scaled(r.y(), 1080 - bar, design.height()),
                                 scaled(r.width(), 1920, design.width()), scaled(r.height(), 1080 - bar, design.height()));
            if (w->minimumSize() == w->maximumSize())
                continue; // a fixed size the scaler cannot set
            QVERIFY2(w->geometry() == expected, qPrintable(w->objectName()));
            ++controls;
        }
        QVERIFY(controls > 10);
        // The drawing is drawn for the display's real pixels.
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.size(), QSize(3840, 2160));
    }

    void chooserFillsItAsAt1920x1080()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(6));
        QVERIFY(t.start());
        QCOMPARE(t.form->geometry(), QRect(0, 0, 1920, 1080));
        const int W = 1920, H = 1080;
        // Cell 4: column 2880, row 2520, 2550 x 2250 twips of 8310 x 6555.
        QCOMPARE(t.form->Picture1(4)->geometry(),
                 QRect(scaled(2880, W, 8310), scaled(2520, H, 6555), scaled(2550, W, 8310), scaled(2250, H, 6555)));
        QCOMPARE(t.form->Picture1(FormScegli::NextPageCell)->geometry(),
                 QRect(scaled(4200, W, 8310), scaled(5040, H, 6555), scaled(1815, W, 8310), scaled(1245, H, 6555)));
        QCOMPARE(t.form->Frame1()->geometry(), t.form->rect());
        // Each thumbnail is drawn at twice its size in the display's own pixels: sharp.
        DrawingView *v = t.form->ShockwaveFlash1(3);
        const QImage shot = v->grab().toImage();
        QCOMPARE(shot.size(), v->size() * 2);
        int darkest = 1000;
        const int y = viewPointOf(*v, {20, 120}).y() * 2;
        for (int x = viewPointOf(*v, {12, 120}).x() * 2; x <= viewPointOf(*v, {28, 120}).x() * 2; ++x)
            darkest = std::min(darkest, colourDistance(shot.pixelColor(x, y), Qt::black));
        QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    const auto screensFile = useOffscreenDisplays({QSize(3840, 2160)});
    QApplication app(argc, argv);
    TestScaledDisplay test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scaleddisplay.moc"
