#!/bin/bash
# The GUI thread's longest stall on a press in a real window: the program's
# own window (its play button) and a board in the gallery, each pressed
# through the window system with xdotool on a display of its own (Xvfb with
# openbox), against a sound server of its own (scripts/sound-server.sh) so
# that the press sounds as on a desktop. bench/PressProbe.cpp measures, and
# reports the memory 5 s after start and after the presses, beside a bare
# window with OpenGL declined as the program declines it.
#
# Usage: bench/run-press-stall.sh <build-dir> [presses]   (default 50)
#
# BOARD_PAGE names the gallery page with the board (default board-guitar;
# notes-guitar is the guitar's note-finding page with its staff).
# BOARD_XS="0.176 0.228 ..." presses the board at these fractions of its
# width in turn (at BOARD_Y), each a note not yet shown: the first press of
# a note, where the presses at one place show a note shown before.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
presses=${2:-50}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
sandbox=$(mktemp -d)
display=:$((70 + RANDOM % 200))
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    "$source_dir/scripts/sound-server.sh" stop "$sandbox/sound" >/dev/null 2>&1 || true
    rm -rf "$sandbox"
}
trap cleanup EXIT
source "$source_dir/bench/desktop-session.sh"
# Started apart from the display: a server that finds no session bus of
# its own would look for one through X and may meet another run's there.
eval "$(env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$source_dir/scripts/sound-server.sh" start "$sandbox/sound")"

# Runs a probe program, clicks where it says, prints its report.
press() {
    local out="$sandbox/out"
    : >"$out"
    "$@" >"$out" 2>"$sandbox/err" &
    local pid=$!
    local target=""
    for _ in $(seq 200); do
        target=$(grep -m1 '^target ' "$out" || true)
        [ -n "$target" ] && break
        grep -q '^no visible' "$out" && break
        sleep 0.05
    done
    if [ -z "$target" ]; then
        cat "$out" "$sandbox/err" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    read -r _ x y left top width height <<<"$target"
    xdotool mousemove "$x" "$y"
    local sweep=(${SWEEP_XS:-})
    for i in $(seq 0 $((presses - 1))); do
        sleep 0.7
        if [ ${#sweep[@]} -gt 0 ]; then
            xdotool mousemove "$(awk -v l="$left" -v w="$width" -v f="${sweep[i % ${#sweep[@]}]}" \
                'BEGIN { printf "%d", l + w * f }')" "$y"
            sleep 0.05
        fi
        xdotool click 1
    done
    wait "$pid" || true
    grep -v '^target ' "$out"
}

cd "$build/app"
echo "== a bare window, OpenGL declined"
QT_XCB_GL_INTEGRATION=none PRESS_PROBE_TARGET=none "$build/bench/bench_PressBare"
echo "== the program's window, play button"
PRESS_PROBE_PRESSES=$presses PRESS_PROBE_TARGET=PlayButton press "$build/bench/bench_PressStrumvale"
page=${BOARD_PAGE:-board-guitar}
echo "== gallery $page, F2 on the low E string"
PRESS_PROBE_PRESSES=$presses PRESS_PROBE_TARGET=${BOARD_CLASS:-QMMusic::GuitarBoard} PRESS_PROBE_X=${BOARD_X:-0.176} PRESS_PROBE_Y=${BOARD_Y:-0.686} \
    press "$build/bench/bench_PressGallery" "$page"
if [ -n "${BOARD_XS:-}" ]; then
    echo "== gallery $page, a new note at each press along the low E string"
    SWEEP_XS=$BOARD_XS PRESS_PROBE_PRESSES=$(wc -w <<<"$BOARD_XS") PRESS_PROBE_TARGET=${BOARD_CLASS:-QMMusic::GuitarBoard} \
        PRESS_PROBE_X=${BOARD_X:-0.176} PRESS_PROBE_Y=${BOARD_Y:-0.686} press "$build/bench/bench_PressGallery" "$page"
fi
