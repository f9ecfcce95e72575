// The colouring screen at 1920×1080: a click on a region to the repainted screen, and opening
// a drawing (load and activation) without its waits, which only let the screen settle.
#include "ColouringProgram.h"
#include "Fakes.h"
#include "state/Seam.h"
#include "colouring/FormColora.h"
#include "ScreenBenchMain.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString Fixture = QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions12.swf");

double skippedWaits = 0;

// A program folder holding the fixture drawing, chosen as from the chooser.
struct Program : ColouringProgram {
    Program() : ColouringProgram(Fixture) {}
};

// Form_Load (the constructor), the window shown, Form_Activate; activation is run here rather
// than queued so that nothing else is timed with it.
std::unique_ptr<FormColora> openScreen()
{
    auto form = std::make_unique<FormColora>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->Form_Activate();
    form->show();
    return form;
}

// Opening a drawing: Arg 0 load and activation, Arg 1 also the first frame drawn.
void BM_OpenDrawing(benchmark::State &state)
{
    const bool paint = state.range(0) != 0;
    Program program;
    for (auto _ : state) {
        skippedWaits = 0;
        auto form = openScreen();
        if (paint)
            benchmark::DoNotOptimize(form->grab());
        state.PauseTiming();
        if (form->RegionCount != 12 || form->Picture1->isVisible())
            qFatal("the drawing did not open");
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["skipped_waits_s"] = skippedWaits;
    state.SetLabel(paint ? "load + activate + first frame" : "load + activate");
}
BENCHMARK(BM_OpenDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click on a region in mouse mode: press and release on the view at the region's centre,
// then the screen repainted. Arg 0: the event loop repaints what changed; Arg 1: the whole
// window is repainted (the upper bound).
void BM_ClickRegionToScreen(benchmark::State &state)
{
    const bool wholeWindow = state.range(0) != 0;
    Program program;
    auto form = openScreen();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the colouring screen is not shown");
    DrawingView *view = form->ShockwaveFlash1;
    const QTransform toView = view->drawing().stageToTarget(QRectF(view->rect()));
    std::vector<QPoint> centres;
    for (int n = 1; n <= form->RegionCount; ++n)
        centres.push_back(toView.map(view->drawing().bounds(interiorPath(n)).center()).toPoint());
    QCoreApplication::processEvents();

    std::size_t i = 0;
    for (auto _ : state) {
        // A different colour each time, so that every click changes the region.
        state.PauseTiming();
        form->LabelColori_Click(1 + int(i % 2));
        QCoreApplication::processEvents();
        const QPoint centre = centres[i % centres.size()];
        state.ResumeTiming();

        QTest::mousePress(view, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre);
        if (wholeWindow)
            form->repaint();
        else
            QCoreApplication::processEvents();

        state.PauseTiming();
        if (view->grab().toImage().pixelColor(centre) != QColor(QLatin1Char('#') + form->scan().CurrentColorHex))
            qFatal("the click did not paint the region at (%d, %d)", centre.x(), centre.y());
        ++i;
        state.ResumeTiming();
    }
    state.counters["regions"] = double(centres.size());
    state.SetLabel(wholeWindow ? "click + whole window repainted" : "click + changed area repainted");
}
BENCHMARK(BM_ClickRegionToScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv, [](double seconds) { skippedWaits += seconds; });
}
