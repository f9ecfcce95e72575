// The chooser on displays of different sizes: proportions kept, thumbnails drawn at their
// real pixel size.
#include "ChooserTestSetup.h"
#include "OffscreenDisplays.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

namespace {
int scaled(int twips, int pixels, int designTwips) { return int(std::lround(double(twips) * pixels / designTwips)); }
} // namespace

class TestChooserDisplays : public QObject {
    Q_OBJECT
private slots:
    void fullScreenInProportion_data()
    {
        QTest::addColumn<int>("screenIndex");
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i) {
            const QSize s = screens[i]->size();
            QTest::addRow("%dx%d", s.width(), s.height()) << i;
        }
    }
    void fullScreenInProportion()
    {
        QFETCH(int, screenIndex);
        QScreen *screen = QGuiApplication::screens().at(screenIndex);
        const int W = screen->size().width(), H = screen->size().height();

        ChooserTestSetup t;
        QVERIFY(t.prepare(6));
        t.form = std::make_unique<FormScegli>();
        t.form->setScreen(screen); // the program starts on the main display; here on each in turn
        t.form->move(screen->geometry().topLeft());
        t.form->show();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QCOMPARE(t.form->geometry(), screen->geometry());

        // Cell 4: column 2880, row 2520, 2550 × 2250 twips of 8310 × 6555.
        const QRect cell = t.form->Picture1(4)->geometry();
        QCOMPARE(cell, QRect(scaled(2880, W, 8310), scaled(2520, H, 6555), scaled(2550, W, 8310), scaled(2250, H, 6555)));
        const QRect view = t.form->ShockwaveFlash1(4)->geometry();
        QCOMPARE(view, QRect(scaled(150, W, 8310), scaled(150, H, 6555), scaled(2200, W, 8310), scaled(1900, H, 6555)));
        const QRect next = t.form->Picture1(FormScegli::NextPageCell)->geometry();
        QCOMPARE(next, QRect(scaled(4200, W, 8310), scaled(5040, H, 6555), scaled(1815, W, 8310), scaled(1245, H, 6555)));
        // The cover would hide the whole screen.
        QCOMPARE(t.form->Frame1()->geometry(), t.form->rect());

        // The thumbnail is drawn for its own pixel size, not scaled from a smaller picture.
        DrawingView *v = t.form->ShockwaveFlash1(4);
        const QImage shot = v->grab().toImage();
        QCOMPARE(shot.size(), v->size() * v->devicePixelRatio());

        // The arrow picture is stretched over its area: turquoise in the middle, white around.
        const QImage arrow = t.form->Image1(1)->grab().toImage();
        QCOMPARE(arrow.size(), t.form->Image1(1)->size());
        const QColor middle = arrow.pixelColor(arrow.width() / 2, arrow.height() / 2);
        QVERIFY2(middle.blue() > 150 && middle.green() > 150 && middle.red() < 100, qPrintable(middle.name()));
        QCOMPARE(arrow.pixelColor(1, 1), QColor(Qt::white));
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestChooserDisplays, QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160))
#include "tst_chooser_displays.moc"
