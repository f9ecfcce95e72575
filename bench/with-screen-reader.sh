#!/usr/bin/env bash
# The switch-to-highlight figures of bench_scanning on a real X server (Xvfb, 1920x1080),
# first with no assistive technology, then with the accessibility bus and Qt's AT-SPI bridge
# on, as under a screen reader. Usage: bench/with-screen-reader.sh build/bench/bench_scanning
set -euo pipefail
bench=$(realpath "$1")
shift
if [ "${1:-}" = "--inside" ]; then
    shift
    run() { "$bench" --benchmark_filter=BM_SwitchToHighlight --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true "$@"; }
    echo "== without the accessibility bus"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 QT_ACCESSIBILITY=0 run
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap 'kill "$launcher" 2>/dev/null || true' EXIT
    sleep 1
    echo "== with the accessibility bus"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 run
    exit 0
fi
home=$(mktemp -d)
mkdir -p "$home/run" && chmod 700 "$home/run"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$home/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$home/display")" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb TINGOLO_BENCH_X11=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
dbus-run-session -- bash "$0" "$bench" --inside
