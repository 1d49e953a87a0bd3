#!/bin/bash
# A click on the program's own window to its chord's first sample at the
# sound server (bench/bench_WindowPress.cpp), on a display of its own (Xvfb
# with openbox), a session bus of its own and a sound server of its own:
# PulseAudio (scripts/sound-server.sh), or with SOUND_SERVER=pipewire
# PipeWire and its PulseAudio service (bench/pipewire-server.sh; at its own
# 48 kHz graph with PIPEWIRE_RATE=default, and with
# STRUMVALE_BENCH_SINK_RATE=default the benchmark's sinks at that rate too).
#
# Usage: bench/run-press-sound.sh <build-dir> [--busy] [--seconds S]
#
# BENCH_DISPLAY: the display's number (default: one picked at random).
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)
sandbox=$(mktemp -d)
display=:${BENCH_DISPLAY:-$((70 + RANDOM % 200))}
server=${SOUND_SERVER:-pulseaudio}
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
    if [ "$server" = pipewire ]; then
        "$source_dir/bench/pipewire-server.sh" stop "$sandbox/sound" >/dev/null 2>&1 || true
    else
        "$source_dir/scripts/sound-server.sh" stop "$sandbox/sound" >/dev/null 2>&1 || true
    fi
    rm -rf "$sandbox"
}
trap cleanup EXIT
source "$source_dir/bench/desktop-session.sh"
# Started apart from the display: a server that finds no session bus of
# its own would look for one through X and may meet another run's there.
if [ "$server" = pipewire ]; then
    eval "$(env -u DISPLAY "$source_dir/bench/pipewire-server.sh" start "$sandbox/sound" "${PIPEWIRE_RATE:-44100}")"
else
    eval "$(env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        "$source_dir/scripts/sound-server.sh" start "$sandbox/sound")"
fi
# The program's own session bus, as a desktop session has one.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
echo "sound server: $server; machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/bench_WindowPress" "$@"
