#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each in turn:
# the drawing reader (corpus tests/fuzz-corpus), frame-one scripts (tests/fuzz-corpus-script) and
# the import engine (tests/fuzz-corpus-import).
#   FUZZ_SECONDS  how long to fuzz each target (default 300)
#   FUZZ_BUILD    build folder (default build-fuzz)
# Crashes land in $FUZZ_BUILD/fuzz-crashes/; copy each into the target's corpus folder
# (named after the fault) so that the normal test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-300}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; install clang to fuzz" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINGOLO_FUZZ=ON >/dev/null
cmake --build "$build" --parallel 2 --target fuzz_drawing fuzz_script fuzz_import
run() { # target corpus [timeout]
  mkdir -p "$build/fuzz-work/$1" "$build/fuzz-crashes"
  LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/$1" "$build/fuzz-work/$1" "$2" \
    -max_total_time="$seconds" -max_len=65536 -timeout="${3:-5}" -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-crashes/$1-" -print_final_stats=1
}
run fuzz_drawing tests/fuzz-corpus
# A script that spends its whole budget (a million actions, a thousand clips) takes a few seconds
# under the sanitizers, a tenth of a second in a release build.
run fuzz_script tests/fuzz-corpus-script 15
run fuzz_import tests/fuzz-corpus-import
