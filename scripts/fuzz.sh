#!/usr/bin/env bash
# Builds the libFuzzer target with clang in its own build folder and runs it.
#   FUZZ_SECONDS  how long to fuzz (default 300)
#   FUZZ_BUILD    build folder (default build-fuzz)
# Crashes land in $FUZZ_BUILD/fuzz-crashes/; copy each into tests/fuzz-corpus/ (named after
# the fault) so that the normal test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-300}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; install clang to fuzz" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINGOLO_FUZZ=ON >/dev/null
cmake --build "$build" --parallel 2 --target fuzz_drawing
mkdir -p "$build/fuzz-work" "$build/fuzz-crashes"
LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_drawing" "$build/fuzz-work" tests/fuzz-corpus \
  -max_total_time="$seconds" -max_len=65536 -timeout=5 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-crashes/" -print_final_stats=1
