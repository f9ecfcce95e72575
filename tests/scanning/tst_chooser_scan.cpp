// Switch scanning on the real chooser screen: the order of the cells, hidden cells skipped,
// paging and opening by a choice, the manual step's hand-over of the keys, the timer.
#include "ChooserTestSetup.h"
#include "widgets/KeyReceiver.h"

#include "Fakes.h"
#include "RingPixels.h"
#include "state/Seam.h"
#include "state/ScanOptions.h"
#include "scanning/HighlightLook.h"
#include "scanning/HeldKeys.h"
#include "widgets/HighlightRing.h"

#include <QApplication>
#include <QPointer>

namespace {

// The visible cells that show the highlight, with the page: "0:3", "1:-" (none).
QString lit(FormScegli &form)
{
    QStringList cells;
    for (int c = 0; c < FormScegli::CellCount; ++c)
        if (form.isCellShown(c) && form.cellColour(c) == Settings.ScanColor)
            cells << QString::number(c);
    return QStringLiteral("%1:%2").arg(ShownPage).arg(cells.isEmpty() ? QStringLiteral("-") : cells.join(','));
}

// Windows that took the focus from the chooser, kept open until the test ends so that
// nothing hands the focus back behind the test's back.
QList<QPointer<QWidget>> others;

// Keys go to a drawing view, not to a receiver: the scan takes them whatever has the focus.
QWidget *keyTarget(FormScegli &form) { return form.ShockwaveFlash1(2); }

// Plays a script and returns what was highlighted after each event. "t" a tick, "s" space
// and "e" enter pressed and released, "S" space pressed, "R" space released, "o" another
// window takes the focus, "a" the chooser is active again, "4" the speed set to 4, "m"
// manual mode chosen.
QString play(ChooserTestSetup &t, const QString &script)
{
    QStringList trail;
    for (const QString &ev : script.split(' ', Qt::SkipEmptyParts)) {
        FormScegli &form = *t.form;
        if (ev == "t") {
            form.Timer1_Timer();
        } else if (ev == "s") {
            QTest::keyClick(keyTarget(form), Qt::Key_Space);
        } else if (ev == "e") {
            QTest::keyClick(keyTarget(form), Qt::Key_Return);
        } else if (ev == "S") {
            QTest::keyPress(keyTarget(form), Qt::Key_Space);
        } else if (ev == "R") {
            QTest::keyRelease(keyTarget(form), Qt::Key_Space);
        } else if (ev == "o") {
            auto *other = new QWidget;
            others << other;
            other->show();
            other->activateWindow();
            if (!QTest::qWaitForWindowActive(other))
                trail << QStringLiteral("(not active)");
        } else if (ev == "a") {
            form.activateWindow();
            if (!QTest::qWaitForWindowActive(&form))
                trail << QStringLiteral("(not active)");
        } else if (ev == "4") {
            Settings.ScanSpeed = 4;
        } else if (ev == "m") {
            Settings.InputMode = 1;
        }
        trail << lit(form);
    }
    return trail.join(' ');
}

} // namespace

class TestChooserScan : public QObject {
    Q_OBJECT
private slots:
    // Whole key clicks: a release acts at once.
    void initTestCase() { HeldKeys::setSettleMs(0); }
    void cleanup()
    {
        for (QWidget *w : std::as_const(others))
            delete w;
        others.clear();
        QTest::qWait(0);
    }

    void scan_data()
    {
        QTest::addColumn<int>("drawings");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("trail");
        QTest::addColumn<int>("opened"); // the drawing opened, or -1

        // Automatic.
        QTest::newRow("automatic, 7 drawings: page 0 visits the six thumbnails and the next arrow")
            << 7 << 2 << "t t t t t t t t" << "0:1 0:2 0:3 0:4 0:5 0:7 0:0 0:1" << -1;
        QTest::newRow("automatic, 7 drawings: on page 1 only cell 0 and the previous arrow")
            << 7 << 2 << "t t t t t t s t t t t" << "0:1 0:2 0:3 0:4 0:5 0:7 1:- 1:0 1:6 1:0 1:6" << -1;
        QTest::newRow("automatic: a choice before the first tick opens cell 0") << 7 << 2 << "s" << "0:-" << 0;
        QTest::newRow("automatic: the choice opens the highlighted drawing") << 7 << 2 << "t t t s" << "0:1 0:2 0:3 0:3" << 3;
        QTest::newRow("automatic: enter does nothing") << 7 << 2 << "t e e" << "0:1 0:1 0:1" << -1;
        QTest::newRow("automatic: held space keeps the highlight, its release chooses")
            << 7 << 2 << "t t S R" << "0:1 0:2 0:2 0:2" << 2;
        QTest::newRow("automatic, empty catalogue: only the arrows, nothing opens")
            << 0 << 2 << "s t t s t t" << "0:- 0:7 0:7 1:- 1:6 1:6" << -1;

        // Manual.
        QTest::newRow("manual: cell 0 at once, space steps, ticks never step")
            << 7 << 1 << "t s t t s" << "0:0 0:1 0:1 0:1 0:2" << -1;
        QTest::newRow("manual: two quick presses give one step") << 7 << 1 << "s s t s" << "0:1 0:1 0:1 0:2" << -1;
        QTest::newRow("manual: enter right after a step is ignored until the next tick")
            << 7 << 1 << "s e t e" << "0:1 0:1 0:1 0:1" << 1;
        QTest::newRow("manual, 7 drawings: the next arrow hides on page 1; enters do nothing, space goes on to 0")
            << 7 << 1 << "s t s t s t s t s t s t e t e t s"
            << "0:1 0:1 0:2 0:2 0:3 0:3 0:4 0:4 0:5 0:5 0:7 0:7 1:- 1:- 1:- 1:- 1:0" << -1;
        QTest::newRow("manual, page 1, previous arrow: enter shows page 0 and hides it; space to the next arrow")
            << 7 << 1 << "s t s t s t s t s t s t e t s t s t e t e t s"
            << "0:1 0:1 0:2 0:2 0:3 0:3 0:4 0:4 0:5 0:5 0:7 0:7 1:- 1:- 1:0 1:0 1:6 1:6 0:- 0:- 0:- 0:- 0:7" << -1;
        QTest::newRow("manual, 12 drawings: page 1 is the last, its next arrow hides")
            << 12 << 1 << "s t s t s t s t s t s t e t e" << "0:1 0:1 0:2 0:2 0:3 0:3 0:4 0:4 0:5 0:5 0:7 0:7 1:- 1:- 1:-" << -1;
        QTest::newRow("manual, 13 drawings: over the kept arrow to page 2")
            << 13 << 1 << "s t s t s t s t s t s t e t e" << "0:1 0:1 0:2 0:2 0:3 0:3 0:4 0:4 0:5 0:5 0:7 0:7 1:7 1:7 2:-" << -1;

        // Mouse: the keys do nothing.
        QTest::newRow("mouse: keys and ticks do nothing") << 7 << 0 << "t s e t" << "0:- 0:- 0:- 0:-" << -1;
    }
    void scan()
    {
        QFETCH(int, drawings);
        QFETCH(int, mode);
        QFETCH(QString, script);
        QFETCH(QString, trail);
        QFETCH(int, opened);
        ChooserTestSetup t;
        QVERIFY(t.prepare(drawings));
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during the test
        QVERIFY(t.start());
        QCOMPARE(play(t, script), trail);
        QCOMPARE(t.colouringOpened, opened >= 0 ? 1 : 0);
        if (opened >= 0)
            QCOMPARE(int(SelectedDrawing), opened);
    }

    // StartOnPress keeps the first press for starting the scan; at first steps 1 that press
    // opens the lit drawing at once.
    void firstStepsOpenAtTheFirstPress_data()
    {
        QTest::addColumn<int>("firstSteps");
        QTest::addColumn<int>("opened");
        QTest::newRow("the press only starts the scan") << 0 << 0;
        QTest::newRow("first steps 1: the press opens the drawing") << 1 << 1;
    }
    void firstStepsOpenAtTheFirstPress()
    {
        QFETCH(int, firstSteps);
        QFETCH(int, opened);
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = 2;
        Settings.ScanSpeed = 60;
        const auto restore = qScopeGuard([] { ScanOptions = {}; });
        ScanOptions.StartOnPress = 1;
        ScanOptions.FirstSteps = firstSteps;
        QVERIFY(t.start());
        play(t, QStringLiteral("s"));
        QCOMPARE(t.colouringOpened, opened);
    }

    // The timer: on at activation in the scanning modes with the interval of the method,
    // off when another window takes over, off while space is held in automatic mode; a new
    // speed is taken at the next activation.
    void timer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("interval");

        QTest::newRow("mouse: off") << 0 << "" << false << 100;
        QTest::newRow("manual: on, 100 ms") << 1 << "" << true << 100;
        QTest::newRow("automatic at speed 60: fifteen seconds") << 2 << "" << true << 15000;
        QTest::newRow("automatic: space held stops it") << 2 << "t S" << false << 15000;
        QTest::newRow("automatic: the release starts it again") << 2 << "t S R" << true << 15000;
        QTest::newRow("manual: space and enter keep it on") << 1 << "t s t e" << true << 100;
        QTest::newRow("another window in front stops it") << 2 << "o" << false << 15000;
        QTest::newRow("a new speed waits for the next activation") << 2 << "4" << true << 15000;
        QTest::newRow("and is taken then") << 2 << "4 o a" << true << 1000;
        QTest::newRow("and left off when another window comes") << 2 << "4 o a o" << false << 1000;
        QTest::newRow("manual keeps the interval an automatic activation left") << 2 << "m o a" << true << 15000;
    }
    void timer()
    {
        QFETCH(int, mode);
        QFETCH(QString, script);
        QFETCH(bool, running);
        QFETCH(int, interval);
        ChooserTestSetup t;
        QVERIFY(t.prepare(0)); // nothing to open: choices only page
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60;
        QVERIFY(t.start());
        play(t, script);
        QCOMPARE(t.form->Timer1()->isActive(), running);
        QCOMPARE(t.form->Timer1()->interval(), interval);
    }

    // Real ticks: the automatic highlight walks by itself; holding space stops it where it
    // is, and the release opens the drawing that was highlighted when the switch closed.
    void holdingSpaceFreezesTheHighlight()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = 2;
        QVERIFY(t.start());
        t.form->Timer1()->setInterval(20);
        QTRY_VERIFY(t.form->ScanIndex >= 2);
        QTest::keyPress(keyTarget(*t.form), Qt::Key_Space);
        const int held = t.form->ScanIndex;
        QVERIFY((held >= 0 && held < FormScegli::ThumbnailCount) || held == FormScegli::NextPageCell);
        QTest::qWait(150);
        QCOMPARE(int(t.form->ScanIndex), held);
        QTest::keyRelease(keyTarget(*t.form), Qt::Key_Space);
        if (held == FormScegli::NextPageCell) {
            QCOMPARE(int(ShownPage), 1);
        } else {
            QTRY_COMPARE(t.colouringOpened, 1);
            QCOMPARE(int(SelectedDrawing), held);
        }
    }

    // The key receivers are real widgets: the scan moves the keyboard focus to them.
    void theReceiverOfTheMethodHoldsTheFocus_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("manual") << 1;
        QTest::newRow("automatic") << 2;
    }
    void theReceiverOfTheMethodHoldsTheFocus()
    {
        QFETCH(int, mode);
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60;
        QVERIFY(t.start());
        QWidget *own = mode == 1 ? static_cast<QWidget *>(t.form->PictureScansioneManuale())
                                 : static_cast<QWidget *>(t.form->PictureScansioneAutomatica());
        QCOMPARE(QApplication::focusWidget(), own);
        if (mode == 1) {
            QTest::keyClick(keyTarget(*t.form), Qt::Key_Space);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.form->PictureScansioneAutomatica()));
            t.form->Timer1_Timer();
            QCOMPARE(QApplication::focusWidget(), own);
        }
    }

    // SpeakOnHighlight 2: each cell reached is said, a drawing by its number on the whole
    // list; 1 says nothing here (no colours on the chooser).
    void cellsSaidAsTheyAreReached_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("off") << 0 << QStringList{};
        QTest::newRow("colours only") << 1 << QStringList{};
        QTest::newRow("everything")
            << 2 << QStringList{"say:disegno 1", "say:disegno 2", "say:disegno 3", "say:disegno 4", "say:disegno 5",
                                "say:disegno 6", "say:pagina successiva", "say:disegno 7"};
    }
    void cellsSaidAsTheyAreReached()
    {
        QFETCH(int, level);
        QFETCH(QStringList, said);
        FakeSpeechEngine speech;
        const Seam<SpeechEngine>::Replacement seam{speech};
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = 1;
        Settings.ScanSpeed = 60;
        ScanOptions.SpeakOnHighlight = level;
        const auto restore = qScopeGuard([] { ScanOptions = {}; });
        QVERIFY(t.start());
        play(t, "s t s t s t s t s t s t e t s");
        QCOMPARE(speech.calls.filter("say:"), said);
    }

    // The highlight options on the lit cell: a ring over it, seen on the screen, that follows
    // the scan; the cell grown by a fifth with style 2; today's look at the defaults.
    void cellHighlightLook_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::newRow("defaults: the cell's colour only") << 0 << 0;
        QTest::newRow("wider band, no rings") << 0 << 16;
        QTest::newRow("ringed at the cell's own width") << 1 << 0;
        QTest::newRow("ringed, 12 px") << 1 << 12;
        QTest::newRow("ringed and grown") << 2 << 12;
    }
    void cellHighlightLook()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = 1;
        Settings.ScanSpeed = 60;
        Settings.ScanColor = 255; // red
        ScanOptions.HighlightStyle = style;
        ScanOptions.HighlightWidth = width;
        const auto restore = qScopeGuard([] { ScanOptions = {}; });
        QVERIFY(t.start());
        HighlightRing *ring = t.form->cellRing();
        QCOMPARE(ring->isVisible(), style > 0 || width > 0);
        if (!ring->isVisible())
            return;
        for (int cell : {0, 1}) {
            if (cell == 1)
                QTest::keyClick(keyTarget(*t.form), Qt::Key_Space);
            PictureBox *box = t.form->Picture1(cell);
            QCOMPARE(ring->item(), box);
            QVERIFY(ring->geometry().contains(box->geometry()));
            QVERIFY(t.form->rect().contains(ring->geometry()));
            QVERIFY(std::abs(ring->width() - box->width() * (style == 2 ? 1.2 : 1.0)) <= 2);
            const HighlightRing::Look look = ring->look();
            QCOMPARE(look.ring > 0, style > 0);
            if (width)
                QCOMPARE(look.band, std::max(1, qRound(width * t.form->height() / 1080.0)));
            const QImage shot = t.form->grab().toImage();
            const QPoint edge(ring->x(), ring->y() + ring->height() / 2);
            if (style)
                QCOMPARE(ringFault(shot, edge, look.band, look.ring, Qt::red), QString());
            else
                QVERIFY(nearColour(shot.pixelColor(edge + QPoint(look.band - 1, 0)), Qt::red));
        }
        // The cell left is no longer lit; the one reached is.
        QCOMPARE(t.form->cellColour(0), t.form->CellBackColor);
    }
};

QTEST_MAIN(TestChooserScan)
#include "tst_chooser_scan.moc"
