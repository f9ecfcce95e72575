#!/usr/bin/env bash
# Runs every test through CTest (arguments go to ctest). A private PulseAudio server with a
# null sink gives the sound tests a real audio device where the machine has none; it is
# stopped again afterwards. Without PulseAudio those tests skip.
set -uo pipefail
build=${1:?build folder}
shift
socket_dir=$(mktemp -d /tmp/tingolo-audio.XXXXXX)
pulse_pid=""
if command -v pulseaudio >/dev/null; then
  pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n \
    --load="module-native-protocol-unix socket=$socket_dir/native auth-anonymous=1" \
    --load="module-null-sink sink_name=tingolo_null" >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 1 50); do [ -S "$socket_dir/native" ] && break; sleep 0.1; done
  [ -S "$socket_dir/native" ] && export PULSE_SERVER="unix:$socket_dir/native"
fi
cd "$build" && QT_QPA_PLATFORM=offscreen ctest "$@"
status=$?
[ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
rm -rf "$socket_dir"
exit $status
