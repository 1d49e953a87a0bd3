#!/bin/bash
# Start-up on settings a user or the system can leave behind, against a start
# on healthy ones: the program's first complete frame (wall and processor
# time) and the most resident memory its process reached, for
#   plain      a healthy settings file;
#   pipe       a named pipe as the program's settings file in a folder of
#              XDG_CONFIG_DIRS (a start that waits on it is ended after the
#              time limit and shown as "none");
#   sparse     the user's own settings file, holding a few lines and then a
#              hole up to 1 GiB.
# Each round runs the three in turn, so a busy machine slows them alike;
# the medians are printed.
# Usage: bench/run-hostile-settings.sh <build-dir> [rounds] [time limit in s]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
rounds=${2:-9}
limit=${3:-30}
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cmake --build "$build" --target bench_StartupStrumvale >/dev/null
program="$build/bench/bench_StartupStrumvale"
own="$XDG_CONFIG_HOME/Halvory/Strumvale.conf"
system="$sandbox/system"

prepare() {
    rm -rf "$XDG_CONFIG_HOME" "$system" "$HOME"/Strumvale
    mkdir -p "$XDG_CONFIG_HOME/Halvory" "$system/Halvory"
    printf '[Strumvale]\nNeverShowItAgain=true\nFavorite0=First:C\\n,G\\n7\nFavoritesCount=1\n' > "$own"
    case $1 in
        pipe) mkfifo "$system/Halvory/Strumvale.conf" ;;
        sparse) truncate -s 1G "$own" ;;
    esac
}

# Prints the wall time to the first frame, its processor time and the peak
# resident memory in MB; "none" for a start that did not end in time.
measure() {
    prepare "$1"
    local out
    if out=$( { STARTUP_T0_NS=${EPOCHREALTIME/./}000 XDG_CONFIG_DIRS="$system" \
                timeout "$limit" /usr/bin/time -f 'peak %M' "$program"; } 2>&1 ); then
        echo "$out" | awk '/^cpu / {cpu = $2} / ms$/ && !/^cpu / {wall = $1} /^peak / {peak = $2 / 1024}
                           END {printf "%s %s %.1f\n", wall, cpu, peak}'
    else
        echo "none none none"
    fi
}

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0 || a[1] == "none") print "none"; else print a[int((NR+1)/2)]}'; }

cd "$build/app"
measure plain >/dev/null
for _ in $(seq "$rounds"); do
    for kind in plain pipe sparse; do
        read -r wall cpu peak < <(measure "$kind")
        echo "$wall" >> "$sandbox/$kind.wall"
        echo "$cpu" >> "$sandbox/$kind.cpu"
        echo "$peak" >> "$sandbox/$kind.peak"
    done
done
for kind in plain pipe sparse; do
    printf '%-7s first frame median %s ms (processor %s ms), peak resident %s MB, over %s rounds\n' "$kind" \
        "$(median < "$sandbox/$kind.wall")" "$(median < "$sandbox/$kind.cpu")" "$(median < "$sandbox/$kind.peak")" \
        "$rounds"
done
