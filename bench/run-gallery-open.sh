#!/bin/bash
# Opening a component as a user does: a fresh gallery process per opening,
# from its start to the component's first complete frame, against the
# gallery's own list window started in the same round. Rounds run in turn
# (list, each component, list, ...) so that a machine busy with other work
# slows every side alike; the processor time of the process is the figure,
# which waiting for a processor does not inflate.
#
# Prints, per component, the median over the rounds of its processor time
# less the list window's of the same round, with the 95 % interval of that
# median, and the median wall time to the first frame.
#
# With -b OTHER the gallery program OTHER (an earlier build, say) opens the
# same components in the same rounds, for a before and after; each gallery
# reads the data its own build made.
# Usage: bench/run-gallery-open.sh [-b other-gallery] <build-dir> [rounds] [id...]
set -euo pipefail
other=
if [ "${1:-}" = -b ]; then
    other=$(realpath "$2")
    shift 2
fi
build=$(cd "${1:?build directory}" && pwd)
rounds=${2:-20}
shift $(($# < 2 ? $# : 2))
ids=("$@")
[ ${#ids[@]} -gt 0 ] || ids=(tuners notes-banjo metronome)
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox"
cmake --build "$build" --target StrumvaleGallery >/dev/null
programs=("$build/gallery/StrumvaleGallery")
[ -z "$other" ] || programs+=("$other")
# The gallery reads its data from Resources/ below the working directory,
# the app folder of the build it belongs to.
folders=()
for p in "${programs[@]}"; do folders+=("$(cd "$(dirname "$p")/../app" && pwd)"); done

# Prints the wall time and the processor time to the first frame of
# programs[$1] given the rest of the arguments.
first_frame() {
    local k=$1
    shift
    (cd "${folders[$k]}" && STARTUP_T0_NS=${EPOCHREALTIME/./}000 exec "${programs[$k]}" "$@" 2>/dev/null) \
        | awk '/^cpu / {cpu = $2} / ms$/ && !/^cpu / {wall = $1} END {print wall, cpu}'
}
# The median and its 95 % interval from the order statistics (no
# assumption about the distribution): ranks n/2 -+ 0.98 sqrt(n).
median_interval() {
    sort -g | awk '{a[NR] = $1} END {
        n = NR; m = a[int((n + 1) / 2)]
        lo = int(n / 2 - 0.98 * sqrt(n)); hi = int(n / 2 + 1 + 0.98 * sqrt(n) + 0.999)
        if (lo < 1) lo = 1; if (hi > n) hi = n
        printf "%.1f (%.1f to %.1f)", m, a[lo], a[hi]
    }'
}
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# One unmeasured round loads all into the file cache.
for k in "${!programs[@]}"; do
    first_frame "$k" --first-frame >/dev/null
    for id in "${ids[@]}"; do first_frame "$k" --first-frame "$id" >/dev/null; done
done
for _ in $(seq "$rounds"); do
    for k in "${!programs[@]}"; do
        read -r lw lc < <(first_frame "$k" --first-frame) || { echo "no first frame from the list window" >&2; exit 1; }
        echo "$lc" >> "$sandbox/list_cpu_$k"
        for id in "${ids[@]}"; do
            read -r w c < <(first_frame "$k" --first-frame "$id") || { echo "no first frame from $id" >&2; exit 1; }
            echo "$w" >> "$sandbox/wall_${k}_$id"
            awk -v a="$c" -v b="$lc" 'BEGIN {printf "%.1f\n", a - b}' >> "$sandbox/over_${k}_$id"
        done
    done
done
for k in "${!programs[@]}"; do
    echo "${programs[$k]} ($rounds rounds): list window $(median < "$sandbox/list_cpu_$k") ms processor time"
    for id in "${ids[@]}"; do
        printf '  %-18s processor time over the list window %s ms; wall time to the first frame %s ms\n' \
            "$id" "$(median_interval < "$sandbox/over_${k}_$id")" "$(median < "$sandbox/wall_${k}_$id")"
    done
done
