// Importing colouring pages: the whole `tingolo-swf import` work (read, regions, tracing,
// movie) on a clean 1000 x 1000 page and on a 3000 x 2200 scan, beside Debian's potrace
// command tracing the same page thresholded (mkbitmap | potrace), the preview window's search
// on a 2000 px picture, and the memory a 3000 x 3000 picture takes. Run with `make bench`.
#include "import/ImportedDrawing.h"
#include "import/Importer.h"
#include "import/PictureLoader.h"
#include "import/RegionPreview.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace {

QTemporaryDir *workDir = nullptr;

// A page made from a fixture: drawn at `size` on paper, saved as `name`.
QString page(const char *fixture, QSize size, const char *name)
{
    const QString path = workDir->filePath(QLatin1String(name));
    if (!QFileInfo::exists(path)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage source(QStringLiteral(FIXTURES_DIR "/") + QLatin1String(fixture));
        const QSize fitted = source.size().scaled(size, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted), source);
        p.end();
        image.save(path, path.endsWith(QLatin1String(".jpg")) ? "JPEG" : "PNG", 85);
    }
    return path;
}

int importFile(const QString &path)
{
    const ImportOptions options;
    const LoadedPicture picture = loadPicture(path, 1, options.maxSizePx);
    const ImportResult found = findPictureRegions(picture.image, options);
    benchmark::DoNotOptimize(drawingFromRegions(found.map));
    return found.map.count;
}

void BM_Import(benchmark::State &state, const char *fixture, QSize size, const char *name)
{
    const QString path = page(fixture, size, name);
    int regions = 0;
    for (auto _ : state)
        regions = importFile(path);
    state.counters["regions"] = regions;
}

// What the preview window redoes when a slider moves: the search and the tinted picture.
void BM_PreviewSearch(benchmark::State &state)
{
    const QImage picture(page("albero-scan.jpg", QSize(2000, 1500), "anteprima.jpg"));
    ImportOptions options;
    for (auto _ : state) {
        options.closeGapsPx = options.closeGapsPx == 3 ? 4 : 3;
        benchmark::DoNotOptimize(regionPreview(findPictureRegions(picture, options).map));
    }
}

// Debian's own pipeline on the same page: a PNM of it, mkbitmap's threshold, potrace to SVG.
void BM_PotraceCommand(benchmark::State &state, const char *fixture, QSize size, const char *name)
{
    const QString pnm = workDir->filePath(QLatin1String(name) + QStringLiteral(".pgm"));
    QImage(page(fixture, size, name)).convertToFormat(QImage::Format_Grayscale8).save(pnm, "PGM");
    const QString script = QStringLiteral("mkbitmap -f 4 -s 1 -t 0.45 -o - '%1' | potrace -s -o /dev/null -").arg(pnm);
    const auto childrenCpuMs = [] {
        rusage used{};
        getrusage(RUSAGE_CHILDREN, &used);
        return (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000.0 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000.0;
    };
    const double before = childrenCpuMs();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("mkbitmap or potrace failed (package potrace)");
            return;
        }
    }
    // The pipeline's own processor time, to set beside the import's CPU column on a busy machine.
    state.counters["children_cpu_ms"] = (childrenCpuMs() - before) / double(state.iterations());
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Runs last: the peak of the whole process after importing a 3000 x 3000 scan.
void BM_PeakMemory3000(benchmark::State &state)
{
    const QString path = page("albero-scan.jpg", QSize(3000, 3000), "grande.jpg");
    for (auto _ : state)
        importFile(path);
    state.counters["peak_MB"] = peakResidentKb() / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    benchmark::RegisterBenchmark("Import/clean_1000x1000", BM_Import, "albero.png", QSize(1000, 1000), "pagina.png")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PotraceCommand/clean_1000x1000", BM_PotraceCommand, "albero.png", QSize(1000, 1000), "pagina.png")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Import/scan_3000x2200", BM_Import, "albero-scan.jpg", QSize(3000, 2200), "scansione.jpg")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PotraceCommand/scan_3000x2200", BM_PotraceCommand, "albero-scan.jpg", QSize(3000, 2200), "scansione.jpg")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Preview/search_2000x1500", BM_PreviewSearch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Import/peak_memory_3000x3000", BM_PeakMemory3000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
