// The drawing compiler on the shipped drawings: reading the SVG, compiling, and loading the
// movie it writes, per drawing. Run with `make bench`.
#include "compiler/DrawingCompiler.h"
#include "compiler/SvgReader.h"

#include "drawing/Drawing.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray bytes(const swf::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); }

// Each round reads the SVG file again and compiles it, so the time covers both steps. std::get
// throws if the read gave no drawing.
void BM_Compile(benchmark::State &state, const QString &file)
{
    qsizetype size = 0;
    for (auto _ : state) {
        const SvgReadResult read = readSvgDrawingFile(file);
        size = qsizetype(compileDrawing(std::get<SvgDrawing>(read)).size());
    }
    // Only the last round's output size is kept, in KB.
    state.counters["swf_KB"] = size / 1024.0;
}

void BM_LoadCompiled(benchmark::State &state, const QString &file)
{
    // The compiled movie is made once, before the loop, so only Drawing::loadData is timed.
    const QByteArray data = bytes(compileDrawing(std::get<SvgDrawing>(readSvgDrawingFile(file))));
    for (auto _ : state) {
        Drawing d;
        benchmark::DoNotOptimize(d.loadData(data));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists, so the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(QStringLiteral(DRAWINGS_DIR));
    // Two benchmarks per SVG file, in name order, each named after its file.
    for (const QString &name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        const QString file = dir.filePath(name);
        benchmark::RegisterBenchmark(("BM_Compile/" + name.toStdString()).c_str(), BM_Compile, file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LoadCompiled/" + name.toStdString()).c_str(), BM_LoadCompiled, file)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
