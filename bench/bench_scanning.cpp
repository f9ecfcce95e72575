// Switch scanning: from a switch to the highlight repainted on the colouring screen at
// 1920×1080 (palette frame, ringed contour, grown menu button, acting on the press), and how
// closely the engine keeps its times on a real clock with real timers (the automatic step,
// FirstItemExtra, DwellChoose, AcceptTime, IgnoreRepeat).
#include "ColouringProgram.h"
#include "Fakes.h"
#include "state/Seam.h"
#include "colouring/FormColora.h"
#include "ScreenBenchMain.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "state/ScanOptions.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "view/DrawingView.h"
#include "scanning/ScanEngine.h"
#include "scanning/HeldKeys.h"
#include "widgets/HighlightRing.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString Fixture = QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions12.swf");

struct Program : ColouringProgram {
    Program() : ColouringProgram(Fixture) {}
};

// Counts the paint events a widget gets.
struct PaintWatch : QObject {
    QWidget *watched = nullptr;
    int paints = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == watched && e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

enum Path { PaletteDefault, PaletteRinged, RegionContourRinged, MenuButtonGrown, PaletteOnPress, PalettePairSettle };

const char *pathLabel(int path)
{
    switch (path) {
    case PaletteDefault: return "release -> palette frame, defaults";
    case PaletteRinged: return "release -> palette frame, style 2, 12 px";
    case RegionContourRinged: return "release -> region contour, style 2, 12 px";
    case MenuButtonGrown: return "release -> menu button, style 2, 12 px";
    case PaletteOnPress: return "press (ActOnPress) -> palette frame, style 2, 12 px";
    default: return "release -> palette frame, with the 40 ms settle an X server without detectable auto-repeat needs";
    }
}

// Manual scanning: the step switch's event to the highlight's widget painted.
void BM_SwitchToHighlight(benchmark::State &state)
{
    const int path = int(state.range(0));
    Program program;
    Settings.InputMode = 1;
    Settings.ScanSpeed = 60;
    ScanOptions = {};
    if (path != PaletteDefault) {
        ScanOptions.HighlightStyle = 2;
        ScanOptions.HighlightWidth = 12;
    }
    ScanOptions.ActOnPress = path == PaletteOnPress;
    const int settle = HeldKeys::settleMs();
    HeldKeys::setSettleMs(path == PalettePairSettle ? 40 : 0);
    auto form = std::make_unique<FormColora>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->Form_Activate();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the colouring screen is not shown");
    QCoreApplication::processEvents();
    QWidget *keys = form->ShockwaveFlash1;
    if (path == RegionContourRinged)
        QTest::keyClick(keys, Qt::Key_Return); // a colour chosen: the regions are scanned
    if (path == MenuButtonGrown) {
        form->scan().ScanIndex = int16_t(Settings.ColorCount);
        QTest::keyClick(keys, Qt::Key_Return); // the menu opens
    }
    QCoreApplication::processEvents();
    PaintWatch watch;
    watch.watched = path == RegionContourRinged ? static_cast<QWidget *>(form->ShockwaveFlash1)
                    : path == MenuButtonGrown  ? static_cast<QWidget *>(form->MenuRing)
                                               : static_cast<QWidget *>(form->Shape1);
    watch.watched->installEventFilter(&watch);

    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (path != PaletteOnPress)
            QTest::keyPress(keys, Qt::Key_Space);
        QCoreApplication::processEvents();
        watch.paints = 0;
        QElapsedTimer took;
        took.start();
        state.ResumeTiming();

        if (path == PaletteOnPress)
            QTest::keyPress(keys, Qt::Key_Space);
        else
            QTest::keyRelease(keys, Qt::Key_Space);
        while (watch.paints == 0 && took.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        state.PauseTiming();
        worst = std::max(worst, took.nsecsElapsed() / 1e6);
        if (watch.paints == 0)
            qFatal("the highlight was not repainted");
        if (path == PaletteOnPress)
            QTest::keyRelease(keys, Qt::Key_Space);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["reader"] = QAccessible::isActive() ? 1 : 0; // a screen reader's bridge listened
    state.SetLabel(pathLabel(path));
    HeldKeys::setSettleMs(settle);
    ScanOptions = {};
}
BENCHMARK(BM_SwitchToHighlight)
    ->DenseRange(PaletteDefault, PalettePairSettle)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// --- The engine's times on a real clock ----------------------------------------------------

// Items in a ring; every step and choice stamped on a steady clock.
struct TimedScreen : ScanScreen {
    QElapsedTimer clock;
    int items = 4;
    int item = 0;
    std::vector<qint64> steps, choices;
    TimedScreen() { clock.start(); }
    void tickStep() override
    {
        item = (item + 1) % items;
        steps.push_back(clock.elapsed());
    }
    void manualSpace() override { choices.push_back(clock.elapsed()); }
    void manualEnter() override { choices.push_back(clock.elapsed()); }
    void automaticChoice() override { choices.push_back(clock.elapsed()); }
    bool onFirstItem() const override { return item == 0; }
};

// Runs the event loop until done() or the time runs out.
template <typename F>
void runUntil(F done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void report(benchmark::State &state, const std::vector<double> &errors, const char *label)
{
    double worst = 0, sum = 0;
    int over = 0;
    for (double e : errors) {
        worst = std::max(worst, std::abs(e));
        sum += std::abs(e);
        over += std::abs(e) > 20;
    }
    state.counters["samples"] = double(errors.size());
    state.counters["mean_err_ms"] = errors.empty() ? 0 : sum / double(errors.size());
    state.counters["worst_err_ms"] = worst;
    state.counters["over_20ms"] = over; // the goal: none, on an idle machine
    state.SetLabel(label);
}

// The automatic step: 100 steps of 120 ms (the timer set directly; the settings' shortest
// step is a second).
void BM_AutomaticStep(benchmark::State &state)
{
    for (auto _ : state) {
        Settings.InputMode = 2;
        ScanOptions = {};
        TimedScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Automatic);
        engine.timer().setInterval(120);
        const qint64 start = screen.clock.elapsed();
        engine.setTimerEnabled(true);
        runUntil([&] { return screen.steps.size() >= 100; }, 30000);
        engine.setTimerEnabled(false);
        std::vector<double> errors;
        for (size_t i = 0; i < screen.steps.size(); ++i)
            errors.push_back(double(screen.steps[i] - (i ? screen.steps[i - 1] : start)) - 120);
        report(state, errors, "100 steps of 120 ms");
    }
}
BENCHMARK(BM_AutomaticStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// FirstItemExtra 300 on two items at one-second steps: the first item's step is 1.3 s; 12 steps.
void BM_FirstItemExtra(benchmark::State &state)
{
    for (auto _ : state) {
        Settings.InputMode = 2;
        Settings.ScanSpeed = 4;
        ScanOptions = {};
        ScanOptions.FirstItemExtra = 300;
        TimedScreen screen;
        screen.items = 2;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Automatic);
        engine.setAutomaticInterval();
        const qint64 start = screen.clock.elapsed();
        engine.setTimerEnabled(true);
        runUntil([&] { return screen.steps.size() >= 12; }, 30000);
        engine.setTimerEnabled(false);
        std::vector<double> errors;
        for (size_t i = 0; i < screen.steps.size(); ++i) {
            // Step i leaves item i % 2: from item 0 it took the extra time.
            const int want = i % 2 == 0 ? 1300 : 1000;
            errors.push_back(double(screen.steps[i] - (i ? screen.steps[i - 1] : start)) - want);
        }
        report(state, errors, "12 steps of 1 s, every other one 1.3 s");
        ScanOptions = {};
    }
}
BENCHMARK(BM_FirstItemExtra)->Iterations(1)->Unit(benchmark::kMillisecond);

// DwellChoose 1000 (its least): a press steps, the dwell chooses; eight times.
void BM_DwellChoose(benchmark::State &state)
{
    for (auto _ : state) {
        Settings.InputMode = 2;
        ScanOptions = {};
        ScanOptions.OneSwitchStyle = 1;
        ScanOptions.DwellChoose = 1000;
        TimedScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Automatic);
        std::vector<double> errors;
        for (int i = 0; i < 8; ++i) {
            engine.keyPressed(KeySpace, false);
            engine.keyReleased(KeySpace, false);
            const qint64 stepped = screen.clock.elapsed();
            const size_t before = screen.choices.size();
            runUntil([&] { return screen.choices.size() > before; }, 5000);
            if (screen.choices.size() > before)
                errors.push_back(double(screen.choices.back() - stepped) - 1000);
        }
        report(state, errors, "8 dwells of 1 s");
        ScanOptions = {};
    }
}
BENCHMARK(BM_DwellChoose)->Iterations(1)->Unit(benchmark::kMillisecond);

// AcceptTime 60 acting on the press: the switch held, the action once it has been held
// that long; 100 presses.
void BM_AcceptTime(benchmark::State &state)
{
    for (auto _ : state) {
        Settings.InputMode = 1;
        ScanOptions = {};
        ScanOptions.AcceptTime = 60;
        ScanOptions.ActOnPress = 1;
        TimedScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Manual);
        std::vector<double> errors;
        for (int i = 0; i < 100; ++i) {
            const qint64 pressed = screen.clock.elapsed();
            const size_t before = screen.choices.size();
            engine.keyPressed(KeySpace, false);
            runUntil([&] { return screen.choices.size() > before; }, 2000);
            engine.keyReleased(KeySpace, false);
            if (screen.choices.size() > before)
                errors.push_back(double(screen.choices.back() - pressed) - 60);
        }
        report(state, errors, "100 presses held for AcceptTime 60 ms");
        ScanOptions = {};
    }
}
BENCHMARK(BM_AcceptTime)->Iterations(1)->Unit(benchmark::kMillisecond);

// IgnoreRepeat 50 on the real clock: after each action a press 20 ms before the time is
// ignored and one 20 ms after counts; 100 times. The error is how far from the setting the
// first counted press may be (it can never be beyond the 20 ms checked).
void BM_IgnoreRepeat(benchmark::State &state)
{
    for (auto _ : state) {
        Settings.InputMode = 1;
        ScanOptions = {};
        ScanOptions.IgnoreRepeat = 50;
        TimedScreen screen;
        ScanEngine engine(screen);
        engine.giveFocus(Receiver::Manual);
        std::vector<double> errors;
        const auto pressAt = [&](qint64 at) {
            while (screen.clock.elapsed() < at) {
            }
            const size_t before = screen.choices.size();
            engine.keyPressed(KeySpace, false);
            engine.keyReleased(KeySpace, false);
            return screen.choices.size() > before;
        };
        engine.keyPressed(KeySpace, false);
        engine.keyReleased(KeySpace, false);
        for (int i = 0; i < 100; ++i) { // each round's counted press is the next one's action
            const qint64 acted = screen.choices.back();
            const bool early = pressAt(acted + 30);
            const bool late = pressAt(acted + 70);
            errors.push_back(early || !late ? 21 : 0); // a miss either way is beyond the 20 ms
            if (!late) {
                engine.keyPressed(KeySpace, false);
                engine.keyReleased(KeySpace, false);
            }
        }
        report(state, errors, "100 rounds: 20 ms before IgnoreRepeat 50 ignored, 20 ms after counted");
        ScanOptions = {};
    }
}
BENCHMARK(BM_IgnoreRepeat)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv);
}
