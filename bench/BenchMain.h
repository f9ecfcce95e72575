#pragma once
// main() of the benchmarks that need only an application object of the given kind, then every
// benchmark asked for.

#include <benchmark/benchmark.h>

template <class Application>
int runBenchmarks(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
