// The colouring screen at 1920×1080: a click on a region to the repainted screen, opening
// a drawing (load and activation) without its waits, which only let the screen settle, a
// first-steps press to the repainted screen at each level, and a frame of the celebration.
#include "ColouringProgram.h"
#include "Fakes.h"
#include "state/Seam.h"
#include "colouring/Celebration.h"
#include "colouring/FormColora.h"
#include "state/ScanOptions.h"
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
#include <QImage>
#include <QLabel>
#include <QPainter>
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

// A press of the switch (manual scanning) to the coloured region repainted, at first-steps
// level 1 (space colours the next region), 2 (enter colours the lit region) and 3 (enter
// colours the region lit after a colour was chosen). The colouring is undone between rounds,
// untimed, so the drawing never finishes.
void BM_FirstStepsPress(benchmark::State &state)
{
    const int level = int(state.range(0));
    Program program;
    Settings.InputMode = 1;
    ScanOptions.FirstSteps = level;
    auto form = openScreen();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the colouring screen is not shown");
    form->ImpostaInput();
    QCoreApplication::processEvents();
    QWidget *receiver = form->PictureScansioneManuale;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (level == 3) {
            form->scan().ScanPhase = ColouringScan::RegionPhase;
            form->scan().ScanIndex = int16_t(1 + i % 12);
            form->scan().CurrentColorHex = form->ColoreCella(int(i % 3));
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QTest::keyClick(receiver, level == 1 ? Qt::Key_Space : Qt::Key_Return);
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (!form->regionRecord().canUndo())
            qFatal("the press coloured nothing");
        form->Annulla();
        if (level == 2)
            form->ImpostaInput(); // lit again from the first region
        ++i;
        state.ResumeTiming();
    }
    ScanOptions = {};
    Settings.InputMode = 0;
    state.SetLabel(QStringLiteral("first steps %1: press + changed area repainted").arg(level).toStdString());
}
BENCHMARK(BM_FirstStepsPress)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One frame of the celebration at 1920×1080 (a frame every 16 ms through the 3 s), as the
// overlay paints it: the still of the drawing, then the pieces. The memory it adds is the
// still.
void BM_CelebrationFrame(benchmark::State &state)
{
    const QSize size(1920, 1080);
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::white);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    const Celebration celebration({QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)}, 3);
    int ms = 0;
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, still);
        celebration.paint(painter, QSizeF(size), ms);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        ms = (ms + 16) % Celebration::DurationMs;
    }
    state.counters["still_MB"] = double(still.sizeInBytes()) / (1024.0 * 1024.0);
    state.SetLabel("still + pieces, one frame");
}
BENCHMARK(BM_CelebrationFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv, [](double seconds) { skippedWaits += seconds; });
}
