// The scanning engine: which keys act in which method, on release only, the tick, the
// timer's interval and switching, and keys taken from whatever widget has the focus.
#include "scanning/ScanEngine.h"
#include "scanning/HeldKeys.h"
#include "scanning/ScanKeyFilter.h"
#include "state/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Records each callback by name in calls, so a test can compare the exact order of actions the
// engine took; the three flags steer the engine's queries.
struct FakeScreen : ScanScreen {
    QStringList calls;
    bool paused = false;
    bool panel = false;      // a panel holds the switch keys
    bool stepFails = false;  // the step throws, as a failing operation would
    void tickStep() override
    {
        // The throw comes before the record, so a failed step leaves no "step" in calls;
        // aFailingStepIsSkipped depends on that order.
        if (stepFails)
            throw std::runtime_error("step failed");
        calls << "step";
    }
    void manualSpace() override { calls << "space"; }
    void manualEnter() override { calls << "enter"; }
    void automaticChoice() override { calls << "choice"; }
    bool ticksPaused() const override { return paused; }
    bool keysTakenByOthers() const override { return panel; }
    // Records the key number, so a row can tell which switch the engine passed on to the panel,
    // e.g. "panel 13".
    void keyForOthers(int key) override { calls << QStringLiteral("panel %1").arg(key); }
};

// "p32" press space, "r13" release enter, "P32"/"R32" an auto-repeated press/release, "t" a tick.
void play(ScanEngine &engine, const QString &script)
{
    // Splitting with SkipEmptyParts means doubled spaces in a script add no events.
    for (const QString &ev : script.split(' ', Qt::SkipEmptyParts)) {
        if (ev == "t") {
            // A tick calls the timer's slot directly, so no row waits for the real timer.
            engine.Timer1_Timer();
            continue;
        }
        // The key code is everything after the first letter: "R32" gives 32.
        const int key = ev.mid(1).toInt();
        // An upper-case letter marks the event as an auto-repeat: "P32" is a repeated press, "p32"
        // a real one.
        const bool repeat = ev[0].isUpper();
        // Comparing the lower-cased letter sends both "p" and "P" to keyPressed; every other
        // letter becomes a release.
        if (ev[0].toLower() == 'p')
            engine.keyPressed(key, repeat);
        else
            engine.keyReleased(key, repeat);
    }
}

} // namespace

// Each test sets the global Settings.InputMode itself (0 mouse, 1 manual, 2 automatic, as the rows
// name them) before it builds an engine on a FakeScreen.
class TestScanEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Settings is global and the tests change it, so it is reset before every test function
        // and every data row.
        ImpostazioniPredefinite();
        HeldKeys::setSettleMs(0); // whole key clicks act at once
    }

    void keysAndTicks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("timerOn");
        QTest::addColumn<bool>("panel");

        // Mode 0 takes no keys and no ticks: even with the timer on, nothing reaches the screen.
        QTest::newRow("mouse: keys and ticks do nothing") << 0 << "t p32 r32 p13 r13 t" << QStringList{} << true << false;
        // A mode outside 0 to 2 behaves like the mouse: no action at all.
        QTest::newRow("bad mode 5 does nothing") << 5 << "t p32 r32 p13 r13" << QStringList{} << true << false;
        QTest::newRow("manual: tick steps never") << 1 << "t t t" << QStringList{} << true << false;
        QTest::newRow("manual: keys act on release")
            << 1 << "t p32 r32 p13 r13" << QStringList{"space", "enter"} << true << false;
        QTest::newRow("manual: press alone does nothing") << 1 << "t p32 p13" << QStringList{} << true << false;
        // Only the final real release acts; the marked repeats in between neither step nor act, so
        // a hold gives one "space".
        QTest::newRow("manual: held space repeats give one step")
            << 1 << "t p32 R32 P32 R32 P32 r32" << QStringList{"space"} << true << false;
        // With no tick yet, no receiver has the keys, so even a full press and release does
        // nothing.
        QTest::newRow("manual: keys before any tick reach no receiver") << 1 << "p32 r32" << QStringList{} << true << false;
        QTest::newRow("automatic: tick steps") << 2 << "t t" << QStringList{"step", "step"} << true << false;
        QTest::newRow("automatic: enter does nothing") << 2 << "t p13 r13" << QStringList{"step"} << true << false;
        // In automatic mode the press turns the timer off so the highlight stays; with no release
        // it stays off.
        QTest::newRow("automatic: space press stops the timer") << 2 << "t p32" << QStringList{"step"} << false << false;
        QTest::newRow("automatic: held space, one choice on release")
            << 2 << "t p32 R32 P32 R32 P32 r32" << QStringList{"step", "choice"} << true << false;
        QTest::newRow("manual, panel open: releases go to the panel")
            << 1 << "t p32 r32 p13 R13 r13" << QStringList{"panel 32", "panel 13"} << true << true;
        // With a panel open the press leaves the timer running, and only the real release goes to
        // the panel; no tick is needed first.
        QTest::newRow("automatic, panel open: the press keeps the timer, the release goes to the panel")
            << 2 << "p32 P32 r32" << QStringList{"panel 32"} << true << true;
        // In mouse mode nothing reaches keyForOthers even with a panel open.
        QTest::newRow("mouse, panel open: the panel's own widgets have the keys")
            << 0 << "p32 r32" << QStringList{} << true << true;
    }

    void keysAndTicks()
    {
        QFETCH(int, mode);
        QFETCH(QString, script);
        QFETCH(QStringList, calls);
        QFETCH(bool, timerOn);
        QFETCH(bool, panel);
        Settings.InputMode = int16_t(mode);
        FakeScreen screen;
        screen.panel = panel;
        ScanEngine engine(screen);
        // A new engine starts with its timer off at 100 ms; enabling it here lets the timerOn
        // column show only what the script changed.
        QVERIFY(!engine.timerEnabled());
        QCOMPARE(engine.timer().interval(), 100);
        engine.setTimerEnabled(true);
        play(engine, script);
        QCOMPARE(screen.calls, calls);
        QCOMPARE(engine.timerEnabled(), timerOn);
    }

    // Each handler tests the method itself: a key reaching the other receiver does nothing.
    void receiverOfTheOtherMethodIgnoresKeys()
    {
        FakeScreen screen;
        ScanEngine engine(screen);
        Settings.InputMode = 1;
        // The keys go to the automatic receiver while the mode is manual, so every handler here
        // must refuse them.
        engine.giveFocus(Receiver::Automatic);
        play(engine, "p32 r32 p13 r13");
        QVERIFY(screen.calls.isEmpty());
        engine.Timer1_Timer(); // the tick hands the keys back
        // The tick gives the keys to the receiver matching the current mode, here Manual.
        QCOMPARE(engine.focus(), Receiver::Manual);
        play(engine, "p32 r32");
        QCOMPARE(screen.calls, QStringList{"space"});
    }

    void choiceRestartsAFullInterval()
    {
        Settings.InputMode = 2;
        // Speed 4 gives a 1000 ms step, as the interval rows show.
        Settings.ScanSpeed = 4;
        FakeScreen screen;
        ScanEngine engine(screen);
        engine.setAutomaticInterval();
        engine.setTimerEnabled(true);
        // One tick first, so the keys have a receiver.
        engine.Timer1_Timer();
        play(engine, "p32");
        QVERIFY(!engine.timerEnabled());
        play(engine, "r32");
        QVERIFY(engine.timerEnabled());
        // More than 900 of 1000 ms left shows the release restarted a full interval instead of
        // resuming the old one.
        QVERIFY(engine.timer().remainingTime() > 900);
    }

    void pausedTicksDoNothing()
    {
        Settings.InputMode = 2;
        FakeScreen screen;
        screen.paused = true;
        ScanEngine engine(screen);
        engine.Timer1_Timer();
        QVERIFY(screen.calls.isEmpty());
        // A paused tick does not even hand out the keys: the focus stays None.
        QCOMPARE(engine.focus(), Receiver::None);
    }

    void aFailingStepIsSkipped()
    {
        Settings.InputMode = 2;
        FakeScreen screen;
        screen.stepFails = true;
        ScanEngine engine(screen);
        // Timer1_Timer must return normally although the step throws, and the keys still go to
        // Automatic.
        engine.Timer1_Timer();
        QCOMPARE(engine.focus(), Receiver::Automatic);
        screen.stepFails = false;
        engine.Timer1_Timer();
        // The next tick steps as usual, so one failure does not stop the scan.
        QCOMPARE(screen.calls, QStringList{"step"});
    }

    void interval_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("interval");
        // The rows expect 250 ms per unit of speed, kept between 1000 and 15000 ms: 4 gives 1000,
        // 10 gives 2500, 900 is kept at 15000 and 0 is raised to 1000.
        QTest::newRow("speed 4 is one second") << 2 << 4 << 1000;
        QTest::newRow("speed 60 is fifteen seconds") << 2 << 60 << 15000;
        QTest::newRow("speed 10") << 2 << 10 << 2500;
        QTest::newRow("edited speed 900 kept to the slowest") << 2 << 900 << 15000;
        QTest::newRow("edited speed 0 kept to the fastest") << 2 << 0 << 1000;
        // Outside automatic mode setAutomaticInterval leaves the constructor's 100 ms.
        QTest::newRow("manual leaves the interval alone") << 1 << 60 << 100;
        QTest::newRow("mouse leaves the interval alone") << 0 << 60 << 100;
    }

    void interval()
    {
        QFETCH(int, mode);
        QFETCH(int, speed);
        QFETCH(int, interval);
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = int16_t(speed);
        FakeScreen screen;
        ScanEngine engine(screen);
        engine.setAutomaticInterval();
        QCOMPARE(engine.timer().interval(), interval);
    }

    void realTimerTicksStep()
    {
        Settings.InputMode = 2;
        FakeScreen screen;
        ScanEngine engine(screen);
        // A 5 ms interval keeps the wait for two real ticks short.
        engine.timer().setInterval(5);
        engine.setTimerEnabled(true);
        // QTRY_VERIFY runs the event loop until the real timer has stepped twice or the wait times
        // out.
        QTRY_VERIFY(screen.calls.size() >= 2);
        QCOMPARE(engine.focus(), Receiver::Automatic);
    }

    // A focused push button must not eat the switch: space goes to scanning, not to a click.
    void keysAreTakenWhateverWidgetHasTheFocus()
    {
        Settings.InputMode = 1;
        FakeScreen screen;
        ScanEngine engine(screen);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Chiudi"), &window);
        layout->addWidget(button);
        // The filter acts only for objects whose top-level window is this test window; keys for
        // any other window pass untouched.
        ScanKeyFilter filter(engine, [&](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == &window;
        });
        // Installed on the application, the filter sees key events before the focused button does.
        qApp->installEventFilter(&filter);
        window.show();
        // The window must be exposed before key clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->setFocus();
        QSignalSpy clicked(button, &QPushButton::clicked);

        // The tick hands the keys to Manual before any key is sent.
        engine.Timer1_Timer();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(screen.calls, (QStringList{"space", "enter"}));
        // No click means the filter consumed both the press and the release instead of passing
        // them on to the button.
        QCOMPARE(clicked.count(), 0);

        // Another window in front (a dialog, the other screen): its keys are not ours.
        QPushButton other(QStringLiteral("OK"));
        QSignalSpy otherClicked(&other, &QPushButton::clicked);
        QTest::keyClick(&other, Qt::Key_Space);
        QCOMPARE(screen.calls.size(), 2);
        QCOMPARE(otherClicked.count(), 1);

        // In mode 0 the filter lets the button's keys through.
        Settings.InputMode = 0; // mouse mode: the button works as usual
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
        // The filter is removed so later tests in the same process do not see it.
        qApp->removeEventFilter(&filter);
    }

    // A held key repeats as release-press pairs not always marked as repeats (X11 without
    // detectable auto-repeat: a release acts only after the key has stayed up a moment), or
    // as presses with no release between them (with it): either way a hold gives one action.
    void aHeldKeyRepeatingActsOnce_data()
    {
        // pairs picks which of the two repeat forms described above the data function is sent.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("manual, pairs: one step") << 1 << true << QStringList{"space"};
        QTest::newRow("automatic, pairs: one choice") << 2 << true << QStringList{"choice"};
        QTest::newRow("manual, presses only: one step") << 1 << false << QStringList{"space"};
        QTest::newRow("automatic, presses only: one choice") << 2 << false << QStringList{"choice"};
    }
    void aHeldKeyRepeatingActsOnce()
    {
        QFETCH(int, mode);
        QFETCH(bool, pairs);
        QFETCH(QStringList, calls);
        Settings.InputMode = int16_t(mode);
        // A settle time of 40 ms makes a release wait until the key has stayed up that long; 0
        // lets it act at once.
        HeldKeys::setSettleMs(pairs ? 40 : 0);
        FakeScreen screen;
        ScanEngine engine(screen);
        Settings.ScanSpeed = 60; // a 15 s step: no tick of the real timer lands in this test
        engine.setAutomaticInterval();
        engine.setTimerEnabled(true);
        // The tick gives the keys to the right receiver; clearing calls drops the automatic mode's
        // "step" so only the key's action is compared.
        engine.Timer1_Timer();
        screen.calls.clear();
        QWidget window;
        // The filter sits on this one window and claims only it, so no real application window is
        // involved.
        ScanKeyFilter filter(engine, [&](QObject *receiver) { return receiver == &window; });
        window.installEventFilter(&filter);
        const auto send = [&](QEvent::Type type) {
            // The event lives on the stack; sendEvent delivers it at once, before the call
            // returns.
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(&window, &event);
        };
        // One real press, then five repeats: with pairs each is an unmarked release followed by a
        // press, without them five bare presses.
        send(QEvent::KeyPress);
        for (int i = 0; i < 5; ++i) {
            if (pairs)
                send(QEvent::KeyRelease); // unmarked repeat
            send(QEvent::KeyPress);
        }
        // Nothing may act while the key is still down.
        QVERIFY(screen.calls.isEmpty());
        QCOMPARE(engine.timerEnabled(), mode != 2); // held in automatic mode: the highlight stays
        send(QEvent::KeyRelease);
        if (pairs)
            QVERIFY(screen.calls.isEmpty()); // not yet: the key might come back down
        // QTRY_COMPARE runs the event loop until the settle time has passed and the single action
        // arrives.
        QTRY_COMPARE(screen.calls, calls);
        // Waiting 60 ms, longer than the 40 ms settle time, checks that no second action follows.
        QTest::qWait(60);
        QCOMPARE(screen.calls, calls);
        // A real second press, after the key stayed up, acts again.
        send(QEvent::KeyPress);
        send(QEvent::KeyRelease);
        QTRY_COMPARE(screen.calls.size(), 2);
        // Put the settle time back to 0 for the next test.
        HeldKeys::setSettleMs(0);
    }

    void qtKeysMapToScanCodes()
    {
        QCOMPARE(ScanKeyFilter::scanKeyCode(Qt::Key_Space), KeySpace);
        QCOMPARE(ScanKeyFilter::scanKeyCode(Qt::Key_Return), KeyEnter);
        QCOMPARE(ScanKeyFilter::scanKeyCode(Qt::Key_Enter), KeyEnter);
        // A key that is no switch maps to 0.
        QCOMPARE(ScanKeyFilter::scanKeyCode(Qt::Key_A), 0);
    }
};

QTEST_MAIN(TestScanEngine)
#include "tst_scan_engine.moc"
