#!/bin/bash
# A PulseAudio server of its own for the tests and benchmarks, with one null
# sink as its default: what is played there can be recorded from the sink's
# monitor, on any machine, without a sound card.
#
#   eval "$(scripts/sound-server.sh start DIR [RATE])"   # starts it, prints the exports
#   scripts/sound-server.sh stop DIR
#
# DIR is a private folder (the socket, the runtime folder, the log). As root
# the server needs its own runtime folder and must never exit when idle.
# RATE: the null sink's rate, 44100 by default (the program's own, so that a
# recording holds its samples exactly), 48000 as most desktops' devices run.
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
    if ! command -v pulseaudio >/dev/null 2>&1; then
        echo "sound-server.sh: pulseaudio is not installed" >&2
        exit 1
    fi
    mkdir -p "$dir/runtime" "$dir/home"
    chmod 700 "$dir/runtime"
    # No client of the run ever starts a server of its own.
    printf 'autospawn = no\n' >"$dir/client.conf"
    cat >"$dir/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=strumvale_null rate=$rate sink_properties=device.description=Strumvale
set-default-sink strumvale_null
PA
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
        PULSE_CLIENTCONFIG="$dir/client.conf" \
        setsid pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
            --high-priority=yes --realtime=yes \
            --log-target=file:"$dir/server.log" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do
        if PULSE_SERVER="unix:$dir/native" PULSE_CLIENTCONFIG="$dir/client.conf" pactl info >/dev/null 2>&1; then
            echo "export PULSE_SERVER=unix:$dir/native PULSE_CLIENTCONFIG=$dir/client.conf"
            exit 0
        fi
        sleep 0.1
    done
    echo "sound-server.sh: the server did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    exit 1
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        pid=$(cat "$dir/pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
