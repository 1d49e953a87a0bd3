#!/bin/bash
# PipeWire with its PulseAudio service, headless, for the sound benchmarks:
# the desktop default of Debian 12, as scripts/sound-server.sh is for plain
# PulseAudio. A session bus of its own (dbus-launch), pipewire, wireplumber
# and pipewire-pulse, and a null sink as the default.
#
#   eval "$(bench/pipewire-server.sh start DIR [RATE])"
#   bench/pipewire-server.sh stop DIR
#
# RATE: the graph's rate, 44100 by default (the program's own: nothing is
# resampled, so the recording holds the program's samples exactly), or
# "default" for PipeWire's own 48 kHz graph as a desktop runs it.
set -euo pipefail
action=${1:-}
dir=${2:-}
rate=${3:-44100}
if [ -z "$action" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi
case "$action" in
start)
    # Only the benchmarks use PipeWire, so the install script leaves it out.
    for program in dbus-launch pipewire wireplumber pipewire-pulse; do
        if ! command -v "$program" >/dev/null; then
            echo "$program is missing: apt-get install dbus-x11 pipewire wireplumber pipewire-pulse" >&2
            exit 1
        fi
    done
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf 'autospawn = no\n' >"$dir/client.conf"
    mkdir -p "$dir/config/pipewire/pipewire.conf.d"
    sink_rate=""
    if [ "$rate" != default ]; then
        printf 'context.properties = { default.clock.rate = %s }\n' "$rate" \
            >"$dir/config/pipewire/pipewire.conf.d/rate.conf"
        sink_rate="rate=$rate"
    fi
    export XDG_RUNTIME_DIR="$dir/runtime" PULSE_CLIENTCONFIG="$dir/client.conf" XDG_CONFIG_HOME="$dir/config"
    eval "$(dbus-launch --sh-syntax)"
    echo "$DBUS_SESSION_BUS_PID" >"$dir/pids"
    for program in pipewire wireplumber pipewire-pulse; do
        setsid "$program" </dev/null >"$dir/$program.log" 2>&1 &
        echo $! >>"$dir/pids"
        sleep 0.5
    done
    export PULSE_SERVER="unix:$dir/runtime/pulse/native"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl load-module module-null-sink sink_name=strumvale_null $sink_rate >/dev/null
    pactl set-default-sink strumvale_null
    echo "export PULSE_SERVER=$PULSE_SERVER PULSE_CLIENTCONFIG=$PULSE_CLIENTCONFIG"
    ;;
stop)
    if [ -f "$dir/pids" ]; then
        while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$dir/pids"
    fi
    rm -rf "$dir"
    ;;
esac
