#pragma once
// main() of the benchmarks that show screens: a 1920×1080 offscreen display, the program's
// waits skipped (each is handed to skipped, if given), then every benchmark asked for.
// TINGOLO_BENCH_X11=1 keeps the X server of DISPLAY instead (bench/with-screen-reader.sh: a
// 1920×1080 Xvfb with the accessibility bus), where a screen reader's bridge can listen.

#include "OffscreenDisplays.h"
#include "app/Attendi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int runScreenBenchmarks(int argc, char **argv, std::function<void(double)> skipped = {})
{
    const auto screens = qEnvironmentVariableIntValue("TINGOLO_BENCH_X11") == 1
                             ? std::unique_ptr<QTemporaryFile>()
                             : useOffscreenDisplays({QSize(1920, 1080)});
    QApplication app(argc, argv);
    setAttendiForTests(skipped ? skipped : [](double) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
