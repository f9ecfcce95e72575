// Speed of the drawing engine: load, full and partial repaints, hit tests, thumbnails, and
// how cost grows with the number of edges. Run with `make bench`.
#include "BenchMain.h"
#include "BlockFont.h"
#include "ContractFixtures.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "swf/Builder.h"
#include "swf/Writer.h"

#include <QApplication>
#include <QFile>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

QByteArray bytes(const swf::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); }

// A 50-region drawing whose file is about 100 KB.
const QByteArray &hundredKb()
{
    static const QByteArray data = bytes(fixtures::regionGrid(50, 600, 1920, 1080, swf::Compression::None));
    return data;
}

const QByteArray &fiftyRegions()
{
    static const QByteArray data = bytes(fixtures::regionGrid(50, 60, 1920, 1080));
    return data;
}

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void BM_Load100KB(benchmark::State &state)
{
    const QByteArray &data = hundredKb();
    for (auto _ : state) {
        Drawing d;
        benchmark::DoNotOptimize(d.loadData(data));
    }
    Drawing d;
    d.loadData(data);
    state.counters["file_KB"] = data.size() / 1024.0;
    state.counters["edges"] = double(d.movie()->edgeCount());
}
BENCHMARK(BM_Load100KB)->Unit(benchmark::kMillisecond);

// About 60 KB of zlib that unpacks to 64 MB: one background colour, then 30 million empty
// frames. Only the first frame is kept: goal under 1 s and memory a small multiple of 64 MB.
const QByteArray &frameBomb()
{
    static const QByteArray data = [] {
        swf::Header h;
        h.version = 8;
        h.stage = {swf::Twips(0), swf::Twips(8000), swf::Twips(0), swf::Twips(6000)};
        swf::Bytes plain = swf::writeSwf(h, {{swf::SetBackgroundColor{{255, 255, 255, 255}}}});
        plain.resize(plain.size() - 2); // End goes after the frames
        QByteArray body(reinterpret_cast<const char *>(plain.data()) + 8, qsizetype(plain.size() - 8));
        const qsizetype frames = ((64 << 20) - 8 - body.size() - 2) / 2;
        body.reserve(body.size() + 2 * frames + 2);
        for (qsizetype i = 0; i < frames; ++i)
            body.append("\x40\x00", 2);
        body.append("\0\0", 2);
        const quint32 length = quint32(body.size() + 8);
        QByteArray file("CWS\x08", 4);
        for (int i = 0; i < 4; ++i)
            file.append(char(length >> (8 * i)));
        return file + qCompress(body, 9).mid(4); // qCompress puts the length first
    }();
    return data;
}

void BM_LoadFrameBomb(benchmark::State &state)
{
    const QByteArray &data = frameBomb();
    for (auto _ : state) {
        Drawing d;
        benchmark::DoNotOptimize(d.loadData(data));
    }
    state.counters["file_KB"] = data.size() / 1024.0;
    state.counters["rss_MB"] = residentMb();
}
BENCHMARK(BM_LoadFrameBomb)->Unit(benchmark::kMillisecond);

// As on the colouring screen: contours hidden, every interior painted.
void BM_FullRepaint50Regions1080p(benchmark::State &state)
{
    Drawing d;
    d.loadData(fiftyRegions());
    for (int n = 1; n <= 50; ++n) {
        d.setVisible(contourPath(n), false);
        d.paint(interiorPath(n), qRgb(255, 255, 255));
    }
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        d.render(p, QRectF(0, 0, 1920, 1080), Qt::black);
    }
}
BENCHMARK(BM_FullRepaint50Regions1080p)->Unit(benchmark::kMillisecond);

// The view after one region is painted: it redraws and copies only that region's area.
void BM_RepaintAfterOnePaint1080p(benchmark::State &state)
{
    DrawingView view;
    view.resize(1920, 1080);
    QFile file(QStringLiteral("/tmp/tingolo-bench-50.swf"));
    file.open(QIODevice::WriteOnly);
    file.write(fiftyRegions());
    file.close();
    view.setMovie(file.fileName());
    for (int n = 1; n <= 50; ++n)
        MostraOggetto(view, contourPath(n), false);
    view.grab(); // the first, full picture
    const QTransform toView = view.drawing().stageToTarget(QRectF(view.rect()));
    int n = 0;
    for (auto _ : state) {
        const int region = n++ % 50 + 1;
        ColoraOggetto(view, interiorPath(region), n % 2 ? QStringLiteral("FF0000") : QStringLiteral("00FF00"));
        // As after update(area): the stale area is drawn again and only it is copied out.
        view.grab(toView.mapRect(view.drawing().bounds(interiorPath(region))).toAlignedRect());
    }
    file.remove();
}
BENCHMARK(BM_RepaintAfterOnePaint1080p)->Unit(benchmark::kMillisecond);

// A text-heavy frame: 50 bordered text fields of two lines each in a 10 × 5 grid, drawn with the
// device font or with four embedded faces (HTML with bold, italic, sizes and colours).
QByteArray textFields(bool embedded)
{
    swf::MovieBuilder b(1920, 1080, {255, 255, 255, 255});
    uint16_t font = 1;
    if (embedded) {
        font = b.newId();
        b.add({fixtures::blockFont(font, "Blocchi", 3)});
        b.add({fixtures::blockFont(b.newId(), "Blocchi", 3, true)});
        b.add({fixtures::blockFont(b.newId(), "Blocchi", 3, false, true)});
        b.add({fixtures::blockFont(b.newId(), "Blocchi", 3, true, true)});
    }
    for (int k = 0; k < 50; ++k) {
        swf::DefineEditText t;
        t.id = b.newId();
        t.bounds = {swf::Twips(0), swf::Twips::fromPixels(180), swf::Twips(0), swf::Twips::fromPixels(60)};
        t.flags = swf::DefineEditText::Border | swf::DefineEditText::Multiline | swf::DefineEditText::WordWrap;
        t.fontId = font;
        t.height = 360;
        t.color = swf::Rgba{0, 0, 128, 255};
        t.initialText = "Campo " + std::to_string(k + 1) + ": il gatto colora la casa";
        if (embedded) {
            t.flags |= swf::DefineEditText::UseOutlines | swf::DefineEditText::Html;
            t.initialText = "<p>Campo <b>" + std::to_string(k + 1) + "</b>: il <i>gatto</i> <font color=\"#C00000\" size=\"20\">colora</font> "
                "la <b><i>casa</i></b></p>";
        }
        b.add({t});
        b.add(swf::MovieBuilder::place(uint16_t(k + 1), t.id, {}, swf::MovieBuilder::at(10 + 190 * (k % 10), 40 + 200 * (k / 10))));
    }
    return bytes(b.finish());
}

void repaintTextFields(benchmark::State &state, bool embeddedFont)
{
    Drawing d;
    d.loadData(textFields(embeddedFont));
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        d.render(p, QRectF(0, 0, 1920, 1080), Qt::white);
    }
}

void BM_FullRepaint50TextFields1080p(benchmark::State &state) { repaintTextFields(state, false); }
BENCHMARK(BM_FullRepaint50TextFields1080p)->Unit(benchmark::kMillisecond);

// Goal: under 16 ms.
void BM_FullRepaint50EmbeddedFontFields1080p(benchmark::State &state) { repaintTextFields(state, true); }
BENCHMARK(BM_FullRepaint50EmbeddedFontFields1080p)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State &state)
{
    Drawing d;
    d.loadData(fiftyRegions());
    // Points over every region and between them.
    std::vector<QPointF> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back((i * 137 % 1920) * 20.0, (i * 71 % 1080) * 20.0);
    size_t i = 0, hits = 0;
    for (auto _ : state)
        hits += !d.regionAt(points[i++ % points.size()]).isEmpty();
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_SixThumbnails(benchmark::State &state)
{
    std::vector<QByteArray> files;
    for (int k = 0; k < 6; ++k)
        files.push_back(bytes(fixtures::regionGrid(10 + 8 * k, 60)));
    QImage image(370, 320, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (const auto &f : files) {
            Drawing d;
            d.loadData(f);
            d.setVisible(QStringLiteral("matita"), false);
            QPainter p(&image);
            d.render(p, QRectF(0, 0, 370, 320), Qt::white);
        }
    }
}
BENCHMARK(BM_SixThumbnails)->Unit(benchmark::kMillisecond);

// Load and full render at 1280x720 for 1k, 10k and 100k edges: time per edge stays flat.
void BM_EdgeScaling(benchmark::State &state)
{
    const int edges = int(state.range(0));
    const QByteArray data = bytes(fixtures::regionGrid(50, edges / 50, 1280, 720));
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    size_t counted = 0;
    for (auto _ : state) {
        Drawing d;
        d.loadData(data);
        counted = d.movie()->edgeCount();
        QPainter p(&image);
        d.render(p, QRectF(0, 0, 1280, 720), Qt::white);
    }
    state.counters["edges"] = double(counted);
    state.counters["ns_per_edge"] = benchmark::Counter(double(counted) * 1e-9,
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EdgeScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Memory of a loaded 1080p view and its growth over 1000 load and paint cycles.
void BM_MemoryOverCycles(benchmark::State &state)
{
    QFile file(QStringLiteral("/tmp/tingolo-bench-mem.swf"));
    file.open(QIODevice::WriteOnly);
    file.write(fiftyRegions());
    file.close();
    for (auto _ : state) {
        {
            // Five 1080p views, each loaded and shown: what one view costs.
            const double start = residentMb();
            std::vector<std::unique_ptr<DrawingView>> views;
            for (int i = 0; i < 5; ++i) {
                views.push_back(std::make_unique<DrawingView>());
                views.back()->resize(1920, 1080);
                views.back()->setMovie(file.fileName());
                views.back()->grab(QRect(0, 0, 8, 8));
            }
            state.counters["MB_per_1080p_view"] = (residentMb() - start) / 5;
        }
        const double before = residentMb();
        double afterFirst = 0;
        {
            DrawingView view;
            view.resize(960, 540);
            for (int i = 0; i < 1000; ++i) {
                view.setMovie(file.fileName());
                ColoraOggetto(view, interiorPath(i % 50 + 1), QStringLiteral("FF0000"));
                view.grab(QRect(0, 0, 64, 64));
                if (i == 0)
                    afterFirst = residentMb();
            }
            state.counters["resident_MB_after_first"] = afterFirst;
            (void)before;
            state.counters["growth_MB_after_1000"] = residentMb() - afterFirst;
        }
    }
    file.remove();
}
BENCHMARK(BM_MemoryOverCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarks<QApplication>(argc, argv); }
