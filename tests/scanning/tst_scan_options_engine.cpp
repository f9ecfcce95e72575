// The scanning options acting in the engine, on a fake clock: how long a press must be held,
// presses ignored after an action, acting on the press, the extra time on the first item,
// waiting for a first press, resting after loops, step-and-wait and inverse scanning, the
// switches on other keys and on the mouse buttons, waiting for the highlight's word and the
// long hold on protected items.
#include "scanning/ScanEngine.h"
#include "scanning/HeldKeys.h"
#include "scanning/ScanKeyFilter.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "state/SwitchNames.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The engine reads time only through nowMs, so a script's "+N" moves time by hand and nothing
// waits in real time.
struct FakeClock : ScanClock {
    qint64 t = 100000;
    qint64 nowMs() const override { return t; }
};

// Four items in a ring; the choice names the item lit. Item 1 is a protected one (it asks
// for the long hold when ProtectExit is 1); talking stands for the highlight's word being said.
struct FakeScreen : ScanScreen {
    // tickStep and manualSpace both move item round the ring 0, 1, 2, 3, 0.
    QStringList calls;
    int item = 0;
    bool talking = false;
    void tickStep() override
    {
        item = (item + 1) % 4;
        calls << QStringLiteral("step");
    }
    void manualSpace() override
    {
        item = (item + 1) % 4;
        calls << "space";
    }
    void manualEnter() override { calls << "enter"; }
    // The choice records the item lit at that moment: two steps from 0 give "choice 2".
    void automaticChoice() override { calls << QStringLiteral("choice %1").arg(item); }
    // Read by the engine for FirstItemExtra: only item 0 gets the extra time.
    bool onFirstItem() const override { return item == 0; }
    void showResting(bool on) override { calls << (on ? "rest" : "awake"); }
    bool speaking() const override { return talking; }
    // Only item 1 asks for the long hold.
    bool choiceNeedsHold() const override { return item == 1; }
    // Each countdown value is recorded, so rows can check "count 2", "count 1", "count 0" in
    // order.
    void showHoldCountdown(int seconds) override { calls << QStringLiteral("count %1").arg(seconds); }
};

// "p32"/"r32" press/release space (13 enter), "+N" N ms pass, "t" a tick, "d" the dwell
// time runs out, "h" the hold time runs out, "x" the protected hold's second runs out,
// "S"/"Q" the highlight's word starts/ends.
void play(ScanEngine &engine, FakeClock &clock, const QString &script, FakeScreen *screen = nullptr)
{
    for (const QString &ev : script.split(' ', Qt::SkipEmptyParts)) {
        // A tick calls the timer's slot directly, whatever the timer's state.
        if (ev == "t")
            engine.Timer1_Timer();
        else if (ev == "x" && engine.protectTimer().isActive())
            engine.protectTick();
        else if (ev == "x")
            continue;
        else if ((ev == "S" || ev == "Q") && screen)
            screen->talking = ev == "S";
        else if (ev == "d" || ev == "h") {
            // A timer runs out only if it runs.
            QTimer &timer = ev == "d" ? engine.dwellTimer() : engine.holdTimer();
            if (timer.isActive()) {
                // Stop it first, then call the engine's slot by hand: the real timer never fires
                // here, and a later "d" or "h" acts only if the slot started the timer again.
                timer.stop();
                ev == "d" ? engine.dwellElapsed() : engine.holdElapsed();
            }
        }
        else if (ev[0] == '+')
            clock.t += ev.mid(1).toInt();
        else if (ev[0] == 'p')
            engine.keyPressed(ev.mid(1).toInt(), false);
        else
            engine.keyReleased(ev.mid(1).toInt(), false);
    }
}

// "AcceptTime=200 IgnoreRepeat=300" onto the options, through the file's own reading.
void setOptions(const QString &options)
{
    QByteArray bytes;
    // Each option gets its own line: "AcceptTime=200 IgnoreRepeat=300" becomes two newline-ended
    // lines.
    for (const QString &o : options.split(' ', Qt::SkipEmptyParts))
        bytes += o.toUtf8() + '\n';
    // The whole global ScanOptions is replaced.
    ScanOptions = parseScanOptions(bytes);
}

} // namespace

class TestScanOptionsEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ImpostazioniPredefinite();
        ScanOptions = {};
        Settings.ScanSpeed = 4; // 1 s steps
        HeldKeys::setSettleMs(0);
    }
    // Options are global, so they are cleared after each test as well as before it.
    void cleanup() { ScanOptions = {}; }

    void switches_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("defaults: manual on release") << 1 << "" << "p32 +10 r32 +10 p13 r13" << QStringList{"space", "enter"};
        // Two ticks move item 0 to 2, the release chooses item 2, and the next tick steps again.
        QTest::newRow("defaults: automatic timed scan") << 2 << "" << "t t p32 +5 r32 t" << QStringList{"step", "step", "choice 2", "step"};

        // AcceptTime
        QTest::newRow("accept: shorter press is nothing") << 1 << "AcceptTime=200" << "p32 +199 r32" << QStringList{};
        QTest::newRow("accept: a press exactly at the time counts") << 1 << "AcceptTime=200" << "p32 +200 r32" << QStringList{"space"};
        // Space is held from 0 to 210 ms and acts; enter is held from 150 to 310 ms, only 160 ms,
        // and does nothing.
        QTest::newRow("accept: each switch timed on its own")
            << 1 << "AcceptTime=200" << "p32 +150 p13 +60 r32 +100 r13" << QStringList{"space"};
        // A 100 ms press is under 300 ms: nothing is chosen and the next tick steps as usual.
        QTest::newRow("accept, automatic: a tremor chooses nothing and the scan goes on")
            << 2 << "AcceptTime=300" << "t p32 +100 r32 t" << QStringList{"step", "step"};
        // With ActOnPress the action waits for the hold timer, which runs out after 150 ms held;
        // the release adds nothing.
        QTest::newRow("accept, act on press: acts once held long enough")
            << 1 << "AcceptTime=150 ActOnPress=1" << "p32 +150 h r32" << QStringList{"space"};
        // Releasing at 100 ms stops the hold timer, so the later "h" finds it idle.
        QTest::newRow("accept, act on press: released before, nothing")
            << 1 << "AcceptTime=150 ActOnPress=1" << "p32 +100 r32 h" << QStringList{};

        // IgnoreRepeat
        QTest::newRow("ignore: a bounce after the action is ignored")
            << 1 << "IgnoreRepeat=300" << "p32 r32 +299 p32 r32" << QStringList{"space"};
        QTest::newRow("ignore: a press exactly at the time counts")
            << 1 << "IgnoreRepeat=300" << "p32 r32 +300 p32 r32" << QStringList{"space", "space"};
        // The window covers both switches, not only the one that acted.
        QTest::newRow("ignore: the other switch too")
            << 1 << "IgnoreRepeat=300" << "p32 r32 +100 p13 r13" << QStringList{"space"};
        // The step is 1000 ms, so a window of 3000 is cut to 499 ms: a press at 499 ms chooses
        // again, one at 498 is ignored.
        QTest::newRow("ignore: above half the step time, cut to below it")
            << 2 << "IgnoreRepeat=3000" << "t p32 r32 +499 p32 r32" << QStringList{"step", "choice 1", "choice 1"};
        QTest::newRow("ignore: above half the step time, a bounce still ignored")
            << 2 << "IgnoreRepeat=3000" << "t p32 r32 +498 p32 r32" << QStringList{"step", "choice 1"};

        // ActOnPress
        QTest::newRow("act on press: manual") << 1 << "ActOnPress=1" << "p32 p13" << QStringList{"space", "enter"};
        QTest::newRow("act on press: the release does nothing more")
            << 1 << "ActOnPress=1" << "p32 r32 p32 r32" << QStringList{"space", "space"};
        // The press chooses item 1 and the release chooses nothing more; the tick while held still
        // steps.
        QTest::newRow("act on press: automatic chooses on the press")
            << 2 << "ActOnPress=1" << "t p32 t r32" << QStringList{"step", "choice 1", "step"};

        // StartOnPress
        QTest::newRow("start on press: no step before the first press")
            << 2 << "StartOnPress=1" << "t t p32 r32 t" << QStringList{"step"};
        // After a choice the scan waits again: the two ticks that follow do nothing until another
        // press restarts it.
        QTest::newRow("start on press: waits again after a choice")
            << 2 << "StartOnPress=1" << "p32 r32 t p32 r32 t t p32 r32 t" << QStringList{"step", "choice 1", "step"};

        // LoopsBeforePause
        QTest::newRow("loops: rests after one loop, the press only wakes")
            << 2 << "LoopsBeforePause=1" << "t t t t t p32 r32 t"
            << QStringList{"step", "step", "step", "step", "rest", "awake", "step"};
        // The choice on item 1 resets the loop count, so seven further ticks all step before the
        // rest shows.
        QTest::newRow("loops: a choice starts the count again")
            << 2 << "LoopsBeforePause=2" << "t t t t t p32 r32 t t t t t t t"
            << QStringList{"step", "step", "step", "step", "step", "choice 1", "step", "step", "step", "step", "step", "step", "step", "rest"};

        // Step and wait
        QTest::newRow("step and wait: a press steps, the dwell chooses")
            << 2 << "OneSwitchStyle=1" << "t t p32 r32 +3000 d" << QStringList{"step", "choice 1"};
        QTest::newRow("step and wait: a late press after the choice steps again")
            << 2 << "OneSwitchStyle=1" << "p32 r32 +3000 d +10 p32 r32" << QStringList{"step", "choice 1", "step"};
        // Enter neither steps nor starts the dwell, so "d" finds nothing to do.
        QTest::newRow("step and wait: enter does nothing")
            << 2 << "OneSwitchStyle=1" << "p13 r13 d" << QStringList{};

        // Inverse
        QTest::newRow("inverse: held moves, release chooses")
            << 2 << "OneSwitchStyle=2" << "t p32 t t r32 t" << QStringList{"step", "step", "choice 2"};
        QTest::newRow("inverse: released on the first item chooses it")
            << 2 << "OneSwitchStyle=2" << "p32 +100 r32" << QStringList{"choice 0"};
        // A 100 ms hold under AcceptTime=200 chooses nothing, and the following tick does not
        // step.
        QTest::newRow("inverse: a tremor under the accept time chooses nothing")
            << 2 << "OneSwitchStyle=2 AcceptTime=200" << "p32 +100 r32 t" << QStringList{};

        // WaitForSpeech (on by default) with SpeakOnHighlight
        QTest::newRow("speech shorter than the step: the step is on time")
            << 2 << "SpeakOnHighlight=1" << "S +500 Q +500 t" << QStringList{"step"};
        // Every tick while the word is still said waits; the first tick after it ends steps.
        QTest::newRow("speech longer than the step: the step waits for the word")
            << 2 << "SpeakOnHighlight=1" << "S +1000 t +25 t +475 t Q +25 t" << QStringList{"step"};
        QTest::newRow("speech longer than the step: the next step has its full time")
            << 2 << "SpeakOnHighlight=1" << "S +1000 t Q +25 t t" << QStringList{"step", "step"};
        QTest::newRow("no speech engine: never speaking, never waiting")
            << 2 << "SpeakOnHighlight=1" << "t t" << QStringList{"step", "step"};
        // The waiting is capped at 10000 ms from the first tick that waited: at 9999 ms it still
        // waits, at 10000 ms it steps.
        QTest::newRow("a word that never ends: the step goes at the cap")
            << 2 << "SpeakOnHighlight=1" << "S t +9999 t +1 t" << QStringList{"step"};
        // Once the cap has been reached, later ticks step even though the word has still not
        // ended.
        QTest::newRow("a word that never ends: the next steps do not wait for speech")
            << 2 << "SpeakOnHighlight=1" << "S t +10000 t t t" << QStringList{"step", "step", "step"};
        // After a word ends, waiting comes back: the tick after the new "S" does not step.
        QTest::newRow("a word that never ends: waited for again once a word ends")
            << 2 << "SpeakOnHighlight=1" << "S t +10000 t Q t S t" << QStringList{"step", "step"};
        QTest::newRow("WaitForSpeech 0: the step does not wait")
            << 2 << "SpeakOnHighlight=1 WaitForSpeech=0" << "S t" << QStringList{"step"};
        QTest::newRow("SpeakOnHighlight 0: nothing is waited for")
            << 2 << "" << "S t" << QStringList{"step"};
        // A press during the word still chooses the lit item.
        QTest::newRow("a choice while the word is said")
            << 2 << "SpeakOnHighlight=1" << "t S t p32 r32" << QStringList{"step", "choice 1"};

        // ProtectExit 1: item 1 acts only after the choose switch is held 2 s on it
        QTest::newRow("protect, automatic: released early, nothing, the scan goes on")
            << 2 << "ProtectExit=1" << "t p32 +1000 x +999 r32 t"
            << QStringList{"step", "count 2", "count 1", "count 0", "step"};
        // The second "x" at 2000 ms ends the countdown and chooses item 1; the release adds
        // nothing.
        QTest::newRow("protect, automatic: held 2 s chooses, the release nothing more")
            << 2 << "ProtectExit=1" << "t p32 +1000 x +1000 x r32 t"
            << QStringList{"step", "count 2", "count 1", "count 0", "choice 1", "step"};
        QTest::newRow("protect, automatic: an item not protected is chosen at once")
            << 2 << "ProtectExit=1" << "t t p32 r32" << QStringList{"step", "step", "choice 2"};
        // Space steps to item 1, so enter must be held 2 s before it acts.
        QTest::newRow("protect, manual: enter held 2 s acts")
            << 1 << "ProtectExit=1" << "p32 r32 p13 +1000 x +1000 x r13"
            << QStringList{"space", "count 2", "count 1", "count 0", "enter"};
        // After enter's early release the step switch works again at once.
        QTest::newRow("protect, manual: enter released early, nothing")
            << 1 << "ProtectExit=1" << "p32 r32 p13 +500 r13 p32 r32"
            << QStringList{"space", "count 2", "count 0", "space"};
        QTest::newRow("protect, manual: the step switch steps as ever")
            << 1 << "ProtectExit=1" << "p32 r32 p32 r32" << QStringList{"space", "space"};
        // ActOnPress does not choose on the press; the press starts the countdown, and an early
        // release ends it.
        QTest::newRow("protect, act on press: the press starts the hold instead")
            << 2 << "ProtectExit=1 ActOnPress=1" << "t p32 +500 r32 t" << QStringList{"step", "count 2", "count 0", "step"};
        // The dwell running out on item 1 chooses nothing.
        QTest::newRow("protect, step and wait: the dwell never chooses it")
            << 2 << "OneSwitchStyle=1 ProtectExit=1" << "p32 r32 +3000 d" << QStringList{"step"};
        // A single "x" after 2000 ms ends the countdown, so it goes by the clock, not by counting
        // ticks.
        QTest::newRow("protect, step and wait: a hold of 2 s chooses it")
            << 2 << "OneSwitchStyle=1 ProtectExit=1" << "p32 r32 p32 +2000 x r32"
            << QStringList{"step", "count 2", "count 0", "choice 1"};
        // A short press on the protected item still steps, after the countdown is shown and
        // cleared.
        QTest::newRow("protect, step and wait: a short press still steps")
            << 2 << "OneSwitchStyle=1 ProtectExit=1" << "p32 r32 p32 +100 r32"
            << QStringList{"step", "count 2", "count 0", "step"};
        QTest::newRow("protect, inverse: a release on it chooses nothing")
            << 2 << "OneSwitchStyle=2 ProtectExit=1" << "p32 t r32" << QStringList{"step"};
        QTest::newRow("ProtectExit 0: the item is chosen at once")
            << 2 << "" << "t p32 r32" << QStringList{"step", "choice 1"};
    }
    void switches()
    {
        QFETCH(int, mode);
        QFETCH(QString, options);
        QFETCH(QString, script);
        QFETCH(QStringList, calls);
        Settings.InputMode = int16_t(mode);
        setOptions(options);
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        // The fake clock is set before anything starts timing.
        engine.setClock(clock);
        engine.setAutomaticInterval();
        engine.setTimerEnabled(true);
        // The keys are given directly, so a script needs no tick just to start.
        engine.giveFocus(mode == 1 ? Receiver::Manual : Receiver::Automatic);
        engine.scanStarted();
        play(engine, clock, script, &screen);
        QCOMPARE(screen.calls, calls);
        // No row may leave a protected hold running.
        QVERIFY(!engine.protectTimer().isActive());
    }

    // The screen stops its scan during a protected hold: the hold ends, the countdown goes,
    // and neither the hold's time nor the release chooses anything.
    void protectedHoldEndsWithTheScan()
    {
        Settings.InputMode = 1;
        setOptions("ProtectExit=1");
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        engine.setClock(clock);
        engine.giveFocus(Receiver::Manual);
        play(engine, clock, "p32 r32 p13 +500", &screen);
        // Turning the timer off, as when the screen stops its scan, also stops the protected hold.
        engine.setTimerEnabled(false);
        QVERIFY(!engine.protectTimer().isActive());
        // The "x" is skipped because the hold timer is no longer active, and the release then acts
        // on nothing.
        play(engine, clock, "+2000 x r13", &screen);
        QCOMPARE(screen.calls, (QStringList{"space", "count 2", "count 0"}));
    }

    // While it waits for the word the timer looks again soon; the step, or a choice, gives
    // it back its own time.
    void speechWaitKeepsTheStepTime()
    {
        Settings.InputMode = 2;
        setOptions("SpeakOnHighlight=2");
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        engine.setClock(clock);
        engine.setAutomaticInterval();
        engine.setTimerEnabled(true);
        engine.giveFocus(Receiver::Automatic);
        // The tick at 1000 ms finds the word still being said and waits.
        play(engine, clock, "S +1000 t", &screen);
        QVERIFY(engine.waitingForSpeech());
        // While it waits, the timer polls every SpeechPollMs instead of a full step.
        QCOMPARE(engine.timer().interval(), ScanEngine::SpeechPollMs);
        play(engine, clock, "Q +25 t", &screen);
        QVERIFY(!engine.waitingForSpeech());
        QCOMPARE(engine.timer().interval(), 1000);
        play(engine, clock, "S +1000 t p32", &screen);
        QVERIFY(!engine.timerEnabled()); // the switch holds the highlight
        play(engine, clock, "r32", &screen);
        // The choice restores the 1000 ms step time.
        QCOMPARE(engine.timer().interval(), 1000);
        QCOMPARE(screen.calls, (QStringList{"step", "choice 1"}));
    }

    void acceptTimeAutomaticRestartsTheScan()
    {
        Settings.InputMode = 2;
        setOptions("AcceptTime=300");
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        engine.setClock(clock);
        engine.setAutomaticInterval();
        engine.setTimerEnabled(true);
        engine.giveFocus(Receiver::Automatic);
        // Without a tick first, the keys were given by giveFocus above.
        play(engine, clock, "p32");
        QVERIFY(!engine.timerEnabled()); // the highlight holds while the switch is down
        play(engine, clock, "+100 r32");
        // A release shorter than AcceptTime chooses nothing but turns the timer back on, so the
        // scan goes on.
        QVERIFY(engine.timerEnabled());
    }

    void firstItemExtra()
    {
        Settings.InputMode = 2;
        setOptions("FirstItemExtra=1500");
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        engine.setClock(clock);
        engine.setTimerEnabled(true);
        engine.scanStarted();
        engine.setAutomaticInterval();
        // On item 0 the wait is the 1000 ms step plus the 1500 ms extra.
        QCOMPARE(engine.timer().interval(), 2500); // the first item
        engine.Timer1_Timer();
        QCOMPARE(engine.timer().interval(), 1000);
        // Three more ticks take item 1 round to 0, where the extra returns.
        for (int i = 0; i < 3; ++i)
            engine.Timer1_Timer();
        QCOMPARE(screen.item, 0);
        QCOMPARE(engine.timer().interval(), 2500); // the first item again
        engine.Timer1_Timer();
        QCOMPARE(engine.timer().interval(), 1000);
        play(engine, clock, "p32 r32"); // a choice on item 1
        QVERIFY(engine.timerEnabled());
        // After the choice on item 1 the next wait is again 2500 ms, though the fake still reports
        // item 1.
        QCOMPARE(engine.timer().interval(), 2500);
        engine.Timer1_Timer();
        QCOMPARE(engine.timer().interval(), 1000);
    }

    void dwellTimeAndItsExtra()
    {
        Settings.InputMode = 2;
        setOptions("OneSwitchStyle=1 DwellChoose=2000 FirstItemExtra=700");
        FakeScreen screen;
        FakeClock clock;
        ScanEngine engine(screen);
        engine.setClock(clock);
        engine.giveFocus(Receiver::Automatic);
        play(engine, clock, "p32 r32");
        QVERIFY(engine.dwellTimer().isActive());
        // The press stepped to item 1 and started the 2000 ms dwell.
        QCOMPARE(engine.dwellTimer().interval(), 2000);
        // Each press before the dwell runs out steps and restarts it; the three presses take item
        // 1 round to 0.
        play(engine, clock, "+1999 p32 r32 +10 p32 r32 +10 p32 r32"); // round to item 0
        QCOMPARE(screen.item, 0);
        // On item 0 the dwell gets the extra time: 2000 + 700 = 2700 ms.
        QCOMPARE(engine.dwellTimer().interval(), 2700);
        // "d" is never played here, so no choice may appear.
        QVERIFY(screen.calls.filter("choice").isEmpty());
        engine.setTimerEnabled(false); // the screen goes: nothing chosen behind it
        QVERIFY(!engine.dwellTimer().isActive());
    }

    void restShowsAndStartAgainClearsIt()
    {
        Settings.InputMode = 2;
        setOptions("LoopsBeforePause=1");
        FakeScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Automatic);
        // Four ticks complete one loop, so LoopsBeforePause=1 makes the engine rest.
        for (int i = 0; i < 4; ++i)
            engine.Timer1_Timer();
        QVERIFY(engine.resting());
        // While resting the engine also waits for a press to start again.
        QVERIFY(engine.waitingForPress());
        engine.scanStarted(); // another screen opens
        QVERIFY(!engine.resting());
        QCOMPARE(screen.calls.last(), QStringLiteral("awake"));
    }

    void switchKeys_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("code");
        QTest::newRow("defaults: space") << "" << int(Qt::Key_Space) << KeySpace;
        QTest::newRow("defaults: keypad enter") << "" << int(Qt::Key_Enter) << KeyEnter;
        // With Switch1 and Switch2 set, keys 1 and 2 become the step and choose switches.
        QTest::newRow("1 steps") << "Switch1=1 Switch2=2" << int(Qt::Key_1) << KeySpace;
        QTest::newRow("2 chooses") << "Switch1=1 Switch2=2" << int(Qt::Key_2) << KeyEnter;
        // Once both switches are moved, space maps to nothing.
        QTest::newRow("space is free then") << "Switch1=1 Switch2=2" << int(Qt::Key_Space) << 0;
        QTest::newRow("F7") << "Switch2=F7" << int(Qt::Key_F7) << KeyEnter;
        // Switch2=F7 takes keypad enter off the choose switch.
        QTest::newRow("keypad enter is not F7") << "Switch2=F7" << int(Qt::Key_Enter) << 0;
        // When both switches name the same key, it maps to the step switch.
        QTest::newRow("both the same: the step switch") << "Switch1=A Switch2=A" << int(Qt::Key_A) << KeySpace;
    }
    void switchKeys()
    {
        QFETCH(QString, options);
        QFETCH(int, qtKey);
        QFETCH(int, code);
        setOptions(options);
        QCOMPARE(ScanKeyFilter::scanKeyCode(qtKey), code);
    }

    // A real window: the assigned button acts as the switch and never clicks; another button
    // clicks as ever.
    void mouseButtonsAsSwitches_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left steps, right chooses: left")
            << 1 << "Switch1=MouseLeft Switch2=MouseRight" << int(Qt::LeftButton) << QStringList{"space"} << 0;
        QTest::newRow("left steps, right chooses: right")
            << 1 << "Switch1=MouseLeft Switch2=MouseRight" << int(Qt::RightButton) << QStringList{"enter"} << 0;
        QTest::newRow("only right assigned: left clicks as ever")
            << 1 << "Switch2=MouseRight" << int(Qt::LeftButton) << QStringList{} << 1;
        QTest::newRow("automatic: left chooses") << 2 << "Switch1=MouseLeft" << int(Qt::LeftButton) << QStringList{"choice 0"} << 0;
        QTest::newRow("mouse method: a click is a click") << 0 << "Switch1=MouseLeft" << int(Qt::LeftButton) << QStringList{} << 1;
    }
    void mouseButtonsAsSwitches()
    {
        QFETCH(int, mode);
        QFETCH(QString, options);
        QFETCH(int, button);
        QFETCH(QStringList, calls);
        QFETCH(int, clicks);
        Settings.InputMode = int16_t(mode);
        setOptions(options);
        FakeScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(mode == 1 ? Receiver::Manual : Receiver::Automatic);
        QWidget window;
        auto *b = new QPushButton(QStringLiteral("disegno"), &window);
        b->resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only widgets in this test window have their mouse buttons taken.
        ScanKeyFilter filter(engine, [&](QObject *o) {
            auto *w = qobject_cast<QWidget *>(o);
            return w && w->window() == &window;
        });
        qApp->installEventFilter(&filter);
        QSignalSpy clicked(b, &QPushButton::clicked);
        // mouseClick sends a press and a release on the button's centre; an assigned button must
        // not become a click.
        QTest::mouseClick(b, Qt::MouseButton(button));
        // The filter is removed before the checks, so a failed comparison cannot leave it
        // installed.
        qApp->removeEventFilter(&filter);
        QCOMPARE(screen.calls, calls);
        // clicks counts how many clicks went through to the button: 0 when the filter took the
        // button, 1 when it let it pass.
        QCOMPARE(int(clicked.size()), clicks);
    }
};

QTEST_MAIN(TestScanOptionsEngine)
#include "tst_scan_options_engine.moc"
