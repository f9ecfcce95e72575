// Speed of frame-one scripts: a script of 10,000 actions (goal under 5 ms), a script stopped by
// the instruction budget (goal under 200 ms), and the same small drawing with no script beside
// them (a drawing without scripts must load as fast as before: compare BM_Load100KB of
// bench_drawing with the main branch). Run with `make bench`.
#include "drawing/Drawing.h"
#include "swf/Actions.h"
#include "swf/Builder.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using swf::ActionCode;
using swf::ActionWriter;

QByteArray movie(const ActionWriter *script)
{
    swf::MovieBuilder b(400, 300, swf::Rgba{255, 255, 255, 255});
    b.add(swf::MovieBuilder::place(1, b.textField(100, 20, ""), "out"));
    for (uint16_t i = 0; i < 20; ++i) {
        const double x = 20 * (i % 5), y = 20 * (i / 5);
        const uint16_t region = swf::addRegion(b, {{x, y}, {x + 18, y}, {x + 18, y + 18}, {x, y + 18}}, swf::Rgba{255, 255, 255, 255});
        b.add(swf::MovieBuilder::place(uint16_t(2 + i), region, std::to_string(i + 1)));
    }
    if (script)
        b.add(swf::Tag{swf::DoAction{script->finished()}});
    const swf::Bytes bytes = b.finish();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

void run(benchmark::State &state, const QByteArray &data)
{
    for (auto _ : state) {
        Drawing d;
        benchmark::DoNotOptimize(d.loadData(data));
    }
    Drawing d;
    d.loadData(data);
    state.counters["actions_run"] = double(d.movie()->scripts().instructions);
}

void BM_LoadNoScript(benchmark::State &state)
{
    static const QByteArray data = movie(nullptr);
    run(state, data);
}
BENCHMARK(BM_LoadNoScript)->Unit(benchmark::kMillisecond);

// Straight code: v = v + 1, sums, a property and a colour every so often: 10,000 actions.
void BM_Script10000Actions(benchmark::State &state)
{
    static const QByteArray data = [] {
        ActionWriter w;
        w.setVariable("v", 0);
        size_t actions = 3;
        for (int i = 0; actions < 10000; ++i) {
            if (i % 50 == 0) {
                w.setMember(std::to_string(1 + i / 50 % 20), "_alpha", 90); // 5 actions
                actions += 5;
            } else {
                w.pushString("v").pushString("v").op(ActionCode::GetVariable).pushNumber(i).op(ActionCode::Add2).op(ActionCode::SetVariable);
                actions += 6;
            }
        }
        return movie(&w);
    }();
    run(state, data);
}
BENCHMARK(BM_Script10000Actions)->Unit(benchmark::kMillisecond);

// for (;;) {}: stopped after a million actions.
void BM_ScriptStoppedByBudget(benchmark::State &state)
{
    static const QByteArray data = [] {
        ActionWriter w;
        w.pushNumber(1).op(ActionCode::Pop).jump(ActionCode::Jump, 0);
        return movie(&w);
    }();
    run(state, data);
}
BENCHMARK(BM_ScriptStoppedByBudget)->Unit(benchmark::kMillisecond);

// A function called in a loop until the budget stops it: calls, locals and strings.
void BM_ScriptCallsStoppedByBudget(benchmark::State &state)
{
    static const QByteArray data = [] {
        ActionWriter body;
        body.pushString("s").pushString("a").op(ActionCode::GetVariable).pushString("x").op(ActionCode::Add2).op(ActionCode::DefineLocal)
            .pushString("s").op(ActionCode::GetVariable).op(ActionCode::StringLength).op(ActionCode::Return);
        ActionWriter w;
        w.defineFunction("f", {"a"}, body);
        const size_t loop = w.here();
        w.call("f", {std::string("abc")}).op(ActionCode::Pop).jump(ActionCode::Jump, loop);
        return movie(&w);
    }();
    run(state, data);
}
BENCHMARK(BM_ScriptCallsStoppedByBudget)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "tingolo.script.info=false");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
