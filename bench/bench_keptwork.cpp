// Children's profiles and kept work at 1920×1080: opening a 200-region drawing with every
// region's colour kept against opening it blank, a chooser page of six drawings with kept work
// against one without, and start-up to the first page on a child's profile against start-up
// on the machine's settings.
#include "ContractFixtures.h"
#include "Fakes.h"
#include "ChooserStart.h"
#include "FixtureDrawings.h"
#include "ScreenBenchMain.h"
#include "app/Main.h"
#include "app/ProfileStart.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "state/Catalogue.h"
#include "state/KeptWork.h"
#include "state/ProgramFolder.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"
#include "state/Seam.h"
#include "state/Settings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Every region 1..regions kept in a colour of its own.
RegionColours everyRegion(int regions)
{
    RegionColours colours;
    for (int n = 1; n <= regions; ++n)
        colours.insert(n, ColourNumber::fromNumber(double(n * 40503 % 0xFFFFFF)));
    return colours;
}

struct Program {
    QTemporaryDir dir;
    FakeSpeechEngine speech;
    FakeSoundPlayer sounds;
    Seam<SpeechEngine>::Replacement speechSeam{speech};
    Seam<SoundPlayer>::Replacement soundsSeam{sounds};
    Program()
    {
        setProgramFolder(dir.filePath(QStringLiteral("prog")));
        setSettingsRoot(dir.filePath(QStringLiteral("config")));
        useProfile(std::nullopt);
        ImpostazioniPredefinite();
        ScanOptions = {};
        ScanOptions.KeepWork = 1;
    }
};

// Opening a drawing of 200 regions: Arg 0 blank, Arg 1 with every region kept.
void BM_OpenDrawingWithKeptWork(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    constexpr int Regions = 200;
    Program program;
    QDir().mkpath(programFolder() + QStringLiteral("/swf"));
    const swf::Bytes grid = fixtures::regionGrid(Regions, 8);
    QFile file(drawingPath(QStringLiteral("griglia.swf")));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(grid.data()), qint64(grid.size())) != qint64(grid.size()))
        qFatal("cannot write the drawing");
    file.close();
    DrawingFiles[0] = QStringLiteral("griglia.swf");
    DrawingOrigins[0] = DrawingOrigin::Program;
    DrawingCount = 1;
    SelectedDrawing = 0;
    const QString keptPath = keptWorkPath(DrawingFiles[0], DrawingOrigin::Program);
    if (!writeKeptWork(file.fileName(), keptPath, kept ? everyRegion(Regions) : RegionColours()).ok)
        qFatal("cannot write the kept work");
    for (auto _ : state) {
        auto form = std::make_unique<FormColora>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->Form_Activate();
        form->show();
        state.PauseTiming();
        if (form->RegionCount != Regions || (kept && form->RegionColors[Regions] == form->RegionColors[0]))
            qFatal("the drawing did not open with its work");
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(kept ? "200 regions kept" : "blank");
}
BENCHMARK(BM_OpenDrawingWithKeptWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Page 0 and page 1 in turn, six drawings each: Arg 0 no kept work, Arg 1 every drawing's
// regions kept.
void BM_PageChangeWithKeptWork(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    Program program;
    fillDrawingFolder(programFolder(), 12);
    ElencaDisegni();
    if (kept) {
        for (int i = 0; i < DrawingCount; ++i)
            writeKeptWork(catalogueEntryPath(i), keptWorkPath(DrawingFiles[size_t(i)], DrawingOrigins[size_t(i)]),
                          everyRegion(12));
    }
    ShownPage = 0;
    auto form = startChooser();
    for (auto _ : state) {
        if (ShownPage == 0)
            form->PaginaSuccessiva();
        else
            form->PaginaPrecedente();
        benchmark::DoNotOptimize(form->grab());
    }
    state.SetLabel(kept ? "six drawings with kept work" : "no kept work");
}
BENCHMARK(BM_PageChangeWithKeptWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Main up to the first page drawn: Arg 0 on the machine's settings, Arg 1 on a child's profile
// (one of two, with kept work first).
void BM_StartUpOnAProfile(benchmark::State &state)
{
    const bool child = state.range(0) != 0;
    Program program;
    fillDrawingFolder(programFolder(), 48);
    std::optional<Profile> anna;
    if (child) {
        anna = createProfile(QStringLiteral("Anna")).profile;
        createProfile(QStringLiteral("Bea"));
        useProfile(anna);
        ScanOptions.WorkFirst = 1;
        SalvaOpzioniScansione();
        ElencaDisegni();
        for (int i = 0; i < DrawingCount; i += 2)
            writeKeptWork(catalogueEntryPath(i), keptWorkPath(DrawingFiles[size_t(i)], DrawingOrigins[size_t(i)]),
                          everyRegion(12));
        useProfile(std::nullopt);
    }
    for (auto _ : state) {
        ShownPage = 0;
        std::unique_ptr<FormScegli> form;
        SingleInstance instance(program.dir.filePath(QStringLiteral("tingolo.lock")));
        Main(instance, [&] {
            if (child)
                startProfile(profileAtStart({QStringLiteral("tingolo"), QStringLiteral("--profilo=Anna")}).profile);
            form = startChooser();
        });
        benchmark::DoNotOptimize(form->grab());
        state.PauseTiming();
        form.reset();
        useProfile(std::nullopt);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(child ? "on a child's profile" : "on the machine's settings");
}
BENCHMARK(BM_StartUpOnAProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv);
}
