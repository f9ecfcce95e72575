#pragma once
// main() of the benchmarks that show screens: a 1920×1080 offscreen display, the program's
// waits skipped (each is handed to skipped, if given), then every benchmark asked for.

#include "OffscreenDisplays.h"
#include "app/Attendi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int runScreenBenchmarks(int argc, char **argv, std::function<void(double)> skipped = {})
{
    const auto screens = useOffscreenDisplays({QSize(1920, 1080)});
    QApplication app(argc, argv);
    setAttendiForTests(skipped ? skipped : [](double) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
