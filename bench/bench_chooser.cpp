// The chooser's page change (six drawings loaded and recoloured; the half-second settle is
// skipped) and start-up to the first page with a full catalogue of 201 drawings, at 1920×1080.
#include "FixtureDrawings.h"
#include "chooser/FormScegli.h"
#include "ScreenBenchMain.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "app/Main.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Folder {
    QTemporaryDir dir;
    explicit Folder(int drawings)
    {
        fillDrawingFolder(dir.path(), drawings);
        setProgramFolder(dir.path());
    }
};

std::unique_ptr<FormScegli> startChooser()
{
    auto form = std::make_unique<FormScegli>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the chooser did not become active");
    return form;
}

// Page 0 and page 1 in turn, each with six drawings.
void BM_PageChange(benchmark::State &state)
{
    const bool paint = state.range(0) != 0;
    Folder folder(12);
    ElencaDisegni();
    ImpostazioniPredefinite();
    Settings.ContrastScheme = 2;
    ShownPage = 0;
    auto form = startChooser();
    for (auto _ : state) {
        if (ShownPage == 0)
            form->PaginaSuccessiva();
        else
            form->PaginaPrecedente();
        if (paint) // what the user then sees: the whole screen drawn once
            benchmark::DoNotOptimize(form->grab());
    }
    state.SetLabel(paint ? "loaded, recoloured and drawn" : "loaded and recoloured");
}
BENCHMARK(BM_PageChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Main: the running-copy check, the catalogue, the settings, the chooser's load and its
// first activation, up to the first page drawn.
void BM_StartUpToFirstPage(benchmark::State &state)
{
    Folder folder(MaxDrawings);
    QTemporaryDir config;
    setSettingsRoot(config.path());
    for (auto _ : state) {
        ShownPage = 0;
        std::unique_ptr<FormScegli> form;
        SingleInstance instance(config.filePath(QStringLiteral("tingolo.lock")));
        Main(instance, [&] { form = startChooser(); });
        benchmark::DoNotOptimize(form->grab());
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["drawings"] = DrawingCount;
}
BENCHMARK(BM_StartUpToFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv);
}
