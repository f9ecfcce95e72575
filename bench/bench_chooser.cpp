// The chooser's page change (six drawings loaded and recoloured; the half-second settle is
// skipped) and start-up to the first page with a full catalogue of 201 drawings, at 1920×1080;
// start-up with the school's shared drawings folders, and with one that never answers.
#include "ChooserStart.h"
#include "FixtureDrawings.h"
#include "chooser/FormScegli.h"
#include "ScreenBenchMain.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "app/Main.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "state/SharedDrawings.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Folder {
    QTemporaryDir dir;
    explicit Folder(int drawings)
    {
        fillDrawingFolder(dir.path(), drawings);
        setProgramFolder(dir.path());
    }
};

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

// One start, Main: the running-copy check, the catalogue, the settings, the chooser's load
// and its first activation, up to the first page drawn; the teardown is left out of the time.
void startOnce(benchmark::State &state, const QTemporaryDir &config)
{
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

void BM_StartUpToFirstPage(benchmark::State &state)
{
    Folder folder(MaxDrawings);
    QTemporaryDir config;
    setSettingsRoot(config.path());
    for (auto _ : state)
        startOnce(state, config);
    state.counters["drawings"] = DrawingCount;
}
BENCHMARK(BM_StartUpToFirstPage)->Unit(benchmark::kMillisecond);

// A system configuration folder whose cartelle.ini names the given folders.
void nameSharedFolders(const QTemporaryDir &system, const QStringList &folders)
{
    const QString tingolo = system.filePath(QStringLiteral("ImpostazioniProgrammiVelmora/Tingolo"));
    QDir().mkpath(tingolo);
    QFile file(tingolo + QStringLiteral("/cartelle.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cartelle.ini cannot be written");
    for (const QString &folder : folders)
        file.write("CartelleDisegni=" + folder.toUtf8() + '\n');
    qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
}


// Twelve drawings of the program's own, and 0 or 3 shared folders of 200 drawings each on
// the local disk (the catalogue then fills to 201).
void BM_StartWithSharedFolders(benchmark::State &state)
{
    Folder folder(12);
    QTemporaryDir config, system;
    setSettingsRoot(config.path());
    std::vector<std::unique_ptr<QTemporaryDir>> shared;
    QStringList folders;
    for (int i = 0; i < state.range(0); ++i) {
        shared.push_back(std::make_unique<QTemporaryDir>());
        fillDrawingFolder(shared.back()->path(), 200);
        folders << shared.back()->filePath(QStringLiteral("swf"));
    }
    nameSharedFolders(system, folders);
    for (auto _ : state)
        startOnce(state, config);
    state.counters["drawings"] = DrawingCount;
    qunsetenv("XDG_CONFIG_DIRS");
}
BENCHMARK(BM_StartWithSharedFolders)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// A network share that hangs: every read waits for ever (its threads are left behind).
class NeverAnswers final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &, QString *) override
    {
        std::unique_lock lock(m_mutex);
        m_never.wait(lock, [] { return false; });
        return std::nullopt;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_never;
};

// One shared folder that never answers, a new one each start (a hung read is not asked
// again in the same run): the chooser must still show within 1.5 s.
void BM_StartWithAFolderThatNeverAnswers(benchmark::State &state)
{
    static auto *reader = new NeverAnswers;
    const SharedFolderReaderSeam::Replacement replacement(*reader);
    Folder folder(12);
    QTemporaryDir config, system;
    setSettingsRoot(config.path());
    static int start = 0; // a new folder each start, over repetitions too
    for (auto _ : state) {
        state.PauseTiming();
        nameSharedFolders(system, {QStringLiteral("/srv/disegni-fermi/%1").arg(start++)});
        takeSharedFoldersNotice();
        state.ResumeTiming();
        startOnce(state, config);
    }
    state.counters["drawings"] = DrawingCount;
    qunsetenv("XDG_CONFIG_DIRS");
}
BENCHMARK(BM_StartWithAFolderThatNeverAnswers)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv);
}
