#!/usr/bin/env bash
# Runs an AT-SPI check of the built program as a screen reader sees it: its own X server, a
# private session bus and the accessibility bus on it, with a fresh home. Exits 77 (skipped)
# only when a tool it needs is missing.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
    shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap 'kill "$launcher" 2>/dev/null || true' EXIT
    status=0
    /usr/bin/python3 "$@" || status=$?
    exit "$status"
fi

program=$1
script=$2
missing() { echo "skipped: $1 is not installed (scripts/install-deps.sh installs it)"; exit 77; }
for tool in Xvfb dbus-run-session xdotool; do
    command -v "$tool" >/dev/null 2>&1 || missing "$tool"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing at-spi2-core
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing python3-pyatspi

home=$(mktemp -d)
mkdir -p "$home/run" && chmod 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY

# The server picks a free display itself: other X servers may come and go on this machine.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$home/display" 2>"$home/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 100); do
    [ -s "$home/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$home/xvfb.log"; exit 1; }
    sleep 0.1
done
DISPLAY=":$(head -n1 "$home/display")"
export DISPLAY
# On a busy machine the server may name its display before it takes clients: wait until one
# can connect, so the program's first start does not find "no display".
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || { cat "$home/xvfb.log"; exit 1; }
    sleep 0.1
done
dbus-run-session -- bash "$0" --inside "$script" "$program"
