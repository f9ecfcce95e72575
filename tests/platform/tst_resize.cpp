// The layout scaler: design twips to pixels, tags, lines, recording once.
#include "platform/clsResize.h"
#include "widgets/LineControl.h"
#include "OffscreenDisplays.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// A screen designed at 9000 × 6000 twips (600 × 400 pixels at 15 twips per pixel).
struct Screen {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    Screen() { setDesignSize(form.get(), QSize(9000, 6000)); }
    QWidget *control(const QRect &twips, const QString &tag = {}, QWidget *parent = nullptr)
    {
        // Children are owned by their parent widget, so every control goes when the form held by
        // the unique_ptr is destroyed.
        auto *w = new QWidget(parent ? parent : form.get());
        // setDesign places the widget at its twips divided by 15, so the control is already at its
        // design geometry before any scaling pass.
        setDesign(w, twips, tag);
        return w;
    }
};

// Repainting of the screen must be off whenever a control moves during a pass.
struct UpdatesWatcher : QObject {
    QWidget *form;
    // Move and Resize both count, because a pass may change only one of them for a control.
    int moves = 0, movesWhileEnabled = 0;
    explicit UpdatesWatcher(QWidget *f) : form(f) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
            ++moves;
            // The state is read as each event is delivered, so a move that comes after the pass
            // has turned repainting back on counts as a fault.
            if (form->updatesEnabled())
                ++movesWhileEnabled;
        }
        // Returning false lets the event go on to the widget unchanged.
        return false;
    }
};

} // namespace

class TestResize : public QObject {
    Q_OBJECT
private slots:
    void designGeometryPlacesTheControlAtFifteenTwipsPerPixel()
    {
        Screen s;
        QWidget *w = s.control(QRect(150, 300, 1500, 750));
        // Each value is the twip value over 15: 150 to 10, 300 to 20, 1500 to 100 and 750 to 50.
        QCOMPARE(w->geometry(), QRect(10, 20, 100, 50));
    }

    void tagsChooseWhatIsScaled_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QRect>("expected");
        // Design 1500,600 3000×900 twips = 100,40 200×60 px. The screen goes from
        // 9000×6000 to 18000×9000 twips: X doubles, Y follows the height ratio 1.5.
        QTest::newRow("untagged") << QString() << QRect(200, 60, 400, 90);
        // Text that does not start with '@' is no tag, so the control is scaled fully, like an
        // untagged one.
        QTest::newRow("any other text") << QStringLiteral("pulsante") << QRect(200, 60, 400, 90);
        QTest::newRow("@L,T,W,H") << QStringLiteral("@L,T,W,H") << QRect(200, 60, 400, 90);
        // Left 100 doubles to 200 and top 40 becomes 60 at ratio 1.5, while the size stays at the
        // design 200 × 60.
        QTest::newRow("@LT moves only") << QStringLiteral("@LT") << QRect(200, 60, 200, 60);
        // The letters are matched regardless of case.
        QTest::newRow("lower case counts") << QStringLiteral("@lt") << QRect(200, 60, 200, 60);
        // Commas between letters are accepted; the position stays at 100,40 while the size becomes
        // 400 × 90.
        QTest::newRow("@WH sizes only") << QStringLiteral("@W,H") << QRect(100, 40, 400, 90);
        // With no letters after '@', nothing is scaled.
        QTest::newRow("@ alone freezes") << QStringLiteral("@") << QRect(100, 40, 200, 60);
        // Only the height changes: 60 × 1.5 = 90.
        QTest::newRow("@H alone") << QStringLiteral("@H") << QRect(100, 40, 200, 90);
        // An '@' in any position but the first does not make a tag.
        QTest::newRow("text with @ later") << QStringLiteral("x@") << QRect(200, 60, 400, 90);
    }
    void tagsChooseWhatIsScaled()
    {
        QFETCH(QString, tag);
        QFETCH(QRect, expected);
        Screen s;
        QWidget *w = s.control(QRect(1500, 600, 3000, 900), tag);
        clsResize r;
        r.setSourceForm(s.form.get());
        // The first pass only records the reference geometry; nothing moves until the second call.
        r.ResizeControls(); // records
        // 1200 × 600 pixels is 18000 × 9000 twips, so the ratios are 2 and 1.5.
        s.form->resize(1200, 600);
        r.ResizeControls();
        QCOMPARE(w->geometry(), expected);
    }

    void doublingTheInnerWidthDoublesLeftAndWidthOnly()
    {
        Screen s;
        QWidget *a = s.control(QRect(300, 450, 1200, 600));
        QWidget *frame = s.control(QRect(3000, 1500, 4500, 3000));
        QWidget *inner = s.control(QRect(150, 300, 600, 900), {}, frame);
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        // The reference is the design size in twips, not the form's pixel size.
        QCOMPARE(r.recordedSize(), QSize(9000, 6000));
        s.form->resize(1200, 400); // 18000 × 6000 twips
        r.ResizeControls();
        // a is 20,30 80×40 px at design; the ratio is 2 across and 1 down, which gives 40,30
        // 160×40.
        QCOMPARE(a->geometry(), QRect(40, 30, 160, 40));
        // 3000,1500 4500×3000 twips is 200,100 300×200 px; doubling only x and width gives 400,100
        // 600×200.
        QCOMPARE(frame->geometry(), QRect(400, 100, 600, 200));
        // A control inside a frame is scaled by the same ratios, relative to the frame.
        QCOMPARE(inner->geometry(), QRect(20, 20, 80, 60));
    }

    void lineEndPointsFollowTheirAxis_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QLineF>("expected");
        // (1500,300)-(4500,3000) twips; width ratio 2, height ratio 1.5 (in twips).
        QTest::newRow("untagged") << QString() << QLineF(200, 30, 600, 300);
        // For a line, L and T apply to the first end point: (100,20) becomes (200,30), while
        // (300,200) is not scaled.
        QTest::newRow("@LT: first end only") << QStringLiteral("@LT") << QLineF(200, 30, 300, 200);
        QTest::newRow("@ alone") << QStringLiteral("@") << QLineF(100, 20, 300, 200);
    }
    void lineEndPointsFollowTheirAxis()
    {
        QFETCH(QString, tag);
        QFETCH(QLineF, expected);
        Screen s;
        auto *line = new LineControl(s.form.get());
        setDesignLine(line, QLine(1500, 300, 4500, 3000), tag);
        // Before any pass, the line sits at its twips over 15: (1500,300) to (100,20) and
        // (4500,3000) to (300,200).
        QCOMPARE(line->line(), QLineF(100, 20, 300, 200));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 600);
        r.ResizeControls();
        QCOMPARE(line->line(), expected);
        // The widget holds the whole line.
        QVERIFY(line->geometry().contains(expected.p1().toPoint()));
        QVERIFY(line->geometry().contains(expected.p2().toPoint()));
    }

    void aControlThatCannotBeSizedStillMoves()
    {
        Screen s;
        auto *combo = new QComboBox(s.form.get());
        combo->setFixedHeight(22);
        // 330 twips is 22 px, the same as the fixed height, so the design already agrees with the
        // constraint.
        setDesign(combo, QRect(1500, 600, 3000, 330));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 600);
        r.ResizeControls();
        // The requested height is 22 × 1.5 = 33, but the fixed height keeps 22; the move and the
        // width change still happen.
        QCOMPARE(combo->geometry(), QRect(200, 60, 400, 22));
    }

    void sizeFormToScreenTakesAShareOfTheDisplayCentred()
    {
        Screen s;
        QWidget *w = s.control(QRect(900, 600, 4500, 3000));
        QScreen *screen = s.form->screen();
        QVERIFY(screen);
        // The display is 800 × 600 pixels: 12000 × 9000 twips.
        QCOMPARE(screen->geometry().size(), QSize(800, 600));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.SizeFormToScreen(75);
        const QRect g = s.form->geometry();
        // 75% of 800 × 600 is 600 × 450 px, centred at ((800−600)/2, (600−450)/2) = (100, 75),
        // which in twips is 1500,1125 9000×6750.
        QCOMPARE(QRect(g.topLeft() * TwipsPerPixel, g.size() * TwipsPerPixel), QRect(1500, 1125, 9000, 6750));
        // 600 × 450 pixels over a design of 9000 × 6000 twips.
        QCOMPARE(w->geometry(), QRect(60, 45, 300, 225));
        // The ratio here is pixels of the new form per design twip.
        QCOMPARE(r.widthRatio(), 600.0 / 9000);
        // toPixels applies the current ratios to any design rectangle, giving the same result the
        // pass gave the control.
        QCOMPARE(r.toPixels(QRect(900, 600, 4500, 3000)), w->geometry());
    }

    void repeatedCallsStartFromTheRecordedValues()
    {
        Screen s;
        // 1000/15 = 66.67 px, so every pass must round, and scaling from the current geometry
        // would let rounding errors build up.
        QWidget *a = s.control(QRect(1000, 1000, 1000, 1000)); // thirds of a pixel once scaled
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(700, 500);
        r.ResizeControls();
        const QRect first = a->geometry();
        r.ResizeControls();
        r.ResizeControls();
        // Further passes at the same size reproduce the same geometry because each one starts from
        // the recorded twips.
        QCOMPARE(a->geometry(), first);
        // Going back to the design size gives the design geometry again: nothing accumulates.
        s.form->resize(601, 399);
        r.ResizeControls();
        s.form->resize(600, 400);
        r.ResizeControls();
        // 66.67 rounds to 67 for each edge, the same as the design placement.
        QCOMPARE(a->geometry(), QRect(67, 67, 67, 67));
    }

    void theFirstResizeControlsRecordsAndMovesNothing()
    {
        Screen s;
        QWidget *a = s.control(QRect(1500, 1500, 1500, 1500));
        // Resizing before the recording pass does not change the reference: it is still the design
        // size.
        s.form->resize(1200, 800);
        clsResize r;
        r.setSourceForm(s.form.get());
        QCOMPARE(r.recordedCount(), 0);
        r.ResizeControls();
        QCOMPARE(r.recordedCount(), 1);
        // The recording pass leaves a at its design 100,100 100×100 even though the form is
        // already twice its size.
        QCOMPARE(a->geometry(), QRect(100, 100, 100, 100));
        r.ResizeControls();
        // The ratio is 1200/600 = 2 and 800/400 = 2, so each value doubles.
        QCOMPARE(a->geometry(), QRect(200, 200, 200, 200));
    }

    void aScreenWithoutDesignSizeIsMeasuredInTwipsOfItsSize()
    {
        QWidget form;
        form.resize(300, 200);
        auto *a = new QWidget(&form);
        setDesign(a, QRect(450, 300, 1500, 1500));
        clsResize r;
        r.setSourceForm(&form);
        r.ResizeControls();
        // Without a design size, the form's 300 × 200 px times 15 twips per pixel is the
        // reference.
        QCOMPARE(r.recordedSize(), QSize(4500, 3000));
        form.resize(600, 200);
        r.ResizeControls();
        // a is 30,20 100×100 px; the ratio is 2 across and 1 down, which gives 60,20 200×100.
        QCOMPARE(a->geometry(), QRect(60, 20, 200, 100));
    }

    void controlsCreatedLaterAreNeverMoved()
    {
        Screen s;
        s.control(QRect(0, 0, 1500, 1500));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.SizeFormToScreen(75);
        // A cell added at run time, placed by its creator, even with a design of its own.
        QWidget *later = s.control(QRect(1500, 1500, 1500, 1500));
        // The geometry set here must survive the later pass, which shows that the control was not
        // recorded.
        later->setGeometry(7, 8, 9, 10);
        s.form->resize(800, 600);
        r.ResizeControls();
        QCOMPARE(later->geometry(), QRect(7, 8, 9, 10));
        // Only the control that existed when SizeFormToScreen recorded is counted.
        QCOMPARE(r.recordedCount(), 1);
    }

    void widgetsWithoutDesignAreNotControls()
    {
        Screen s;
        // A child with no design placement is not recorded and not moved.
        auto *plain = new QWidget(s.form.get());
        plain->setGeometry(5, 6, 7, 8);
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 800);
        r.ResizeControls();
        QCOMPARE(r.recordedCount(), 0);
        QCOMPARE(plain->geometry(), QRect(5, 6, 7, 8));
    }

    void aMinimisedScreenIsLeftAlone()
    {
        Screen s;
        QWidget *a = s.control(QRect(1500, 1500, 1500, 1500));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 800);
        // With the form minimised, the pass moves nothing even though the size changed.
        s.form->setWindowState(Qt::WindowMinimized);
        r.ResizeControls();
        QCOMPARE(a->geometry(), QRect(100, 100, 100, 100));
    }

    void aDestroyedControlIsSkipped()
    {
        Screen s;
        QWidget *a = s.control(QRect(1500, 1500, 1500, 1500));
        QWidget *b = s.control(QRect(3000, 1500, 1500, 1500));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        // The pass after this delete must not touch the destroyed control, and it still scales the
        // others.
        delete a;
        s.form->resize(1200, 800);
        r.ResizeControls();
        // b is 200,100 100×100 px; the ratio is 2 both ways.
        QCOMPARE(b->geometry(), QRect(400, 200, 200, 200));
    }

    void repaintingIsSuspendedDuringAPass()
    {
        Screen s;
        QWidget *a = s.control(QRect(1500, 1500, 1500, 1500));
        QWidget *b = s.control(QRect(3000, 1500, 1500, 1500));
        s.form->show(); // hidden widgets get their move events only when shown
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
        UpdatesWatcher watcher(s.form.get());
        a->installEventFilter(&watcher);
        b->installEventFilter(&watcher);
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 800);
        r.ResizeControls();
        // Delivers any events still queued, so that a move arriving after the pass is counted too.
        QCoreApplication::sendPostedEvents();
        QVERIFY(watcher.moves > 0);
        QCOMPARE(watcher.movesWhileEnabled, 0);
        // Repainting must be back on once the pass ends.
        QVERIFY(s.form->updatesEnabled());
    }

    void reInitialiseMakesTheCurrentGeometryTheReference()
    {
        Screen s;
        QWidget *a = s.control(QRect(1500, 1500, 1500, 1500));
        clsResize r;
        r.setSourceForm(s.form.get());
        r.ResizeControls();
        s.form->resize(1200, 800);
        // 100,100 100×100 doubled by the 1200 × 800 form.
        r.ResizeControls(); // a: 200,200 200×200
        a->move(300, 100);  // its owner moved it
        r.ReInitialise();
        // 1200 × 800 px times 15 is the new reference; the design size no longer counts.
        QCOMPARE(r.recordedSize(), QSize(18000, 12000));
        r.ResizeControls();
        // With ratios of 1, the position that a's owner set is kept.
        QCOMPARE(a->geometry(), QRect(300, 100, 200, 200));
        s.form->resize(600, 400);
        r.ResizeControls();
        // Halving the form halves a's recorded 300,100 200×200.
        QCOMPARE(a->geometry(), QRect(150, 50, 100, 100));
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestResize, QSize(800, 600))
#include "tst_resize.moc"
