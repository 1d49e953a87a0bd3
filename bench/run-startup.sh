#!/bin/bash
# Start-up as a user sees it: process start to the first complete frame of
# the program's own main, against a bare Qt window, run in turn (bare,
# program, bare, program, ...) so that a machine busy with other work slows
# both alike. Prints each side's median and the median of the pair-by-pair
# ratios, each median with its 95 % interval.
#
# Strumvale declines Qt's OpenGL set-up, which a bare Qt window does on its
# first window. The bare window is therefore timed twice in each round: as
# Qt starts it, and with OpenGL declined the same way, so the program's own
# cost over a window that does nothing shows on its own.
# Usage: bench/run-startup.sh <build-dir> [rounds]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
rounds=${2:-40}
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox"
unset QT_XCB_GL_INTEGRATION
cmake --build "$build" --target bench_StartupMinimal bench_StartupStrumvale >/dev/null
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The median and its 95 % interval from the order statistics (no
# assumption about the distribution): ranks n/2 -+ 0.98 sqrt(n).
median_interval() {
    sort -g | awk '{a[NR] = $1} END {
        n = NR; m = a[int((n + 1) / 2)]
        lo = int(n / 2 - 0.98 * sqrt(n)); hi = int(n / 2 + 1 + 0.98 * sqrt(n) + 0.999)
        if (lo < 1) lo = 1; if (hi > n) hi = n
        printf "%s (%s to %s)", m, a[lo], a[hi]
    }'
}
# The clock is read by the shell itself (no extra process) just before it
# starts the program.
# Prints the wall time and the processor time to the first frame.
first_frame() {
    STARTUP_T0_NS=${EPOCHREALTIME/./}000 "$@" 2>/dev/null \
        | awk '/^cpu / {cpu = $2} / ms$/ && !/^cpu / {wall = $1} END {print wall, cpu}'
}
bare() { first_frame "$build/bench/bench_StartupMinimal"; }
bare_raster() { QT_XCB_GL_INTEGRATION=none first_frame "$build/bench/bench_StartupMinimal"; }
program() { first_frame "$build/bench/bench_StartupStrumvale"; }
# The program reads its data from Resources/ below the working directory.
cd "$build/app"
# One unmeasured round loads all into the file cache.
bare >/dev/null
bare_raster >/dev/null
program >/dev/null
for _ in $(seq "$rounds"); do
    read -r b b_cpu < <(bare)
    read -r r r_cpu < <(bare_raster)
    read -r p p_cpu < <(program)
    echo "$b" >> "$sandbox/bare"
    echo "$r" >> "$sandbox/raster"
    echo "$p" >> "$sandbox/program"
    awk -v a="$p" -v b="$b" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/ratio"
    awk -v a="$p" -v b="$r" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/ratio_raster"
    echo "$b_cpu" >> "$sandbox/bare_cpu"
    echo "$r_cpu" >> "$sandbox/raster_cpu"
    echo "$p_cpu" >> "$sandbox/program_cpu"
    awk -v a="$p_cpu" -v b="$b_cpu" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/cpu_ratio"
    awk -v a="$p_cpu" -v b="$r_cpu" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/cpu_ratio_raster"
done
echo "bare window:                 median $(median < "$sandbox/bare") ms to the first frame"
echo "bare window, OpenGL declined: median $(median < "$sandbox/raster") ms"
echo "Strumvale:                   median $(median < "$sandbox/program") ms"
echo "ratio to the bare window (rounds):                 median $(median_interval < "$sandbox/ratio") over $rounds rounds"
echo "ratio to the bare window, OpenGL declined (rounds): median $(median_interval < "$sandbox/ratio_raster")"
# Processor time to the first frame, less disturbed by other work on the machine.
echo "processor time: bare $(median < "$sandbox/bare_cpu") ms, OpenGL declined $(median < "$sandbox/raster_cpu") ms," \
     "Strumvale $(median < "$sandbox/program_cpu") ms"
echo "processor time ratio (rounds): to the bare window $(median_interval < "$sandbox/cpu_ratio")," \
     "OpenGL declined $(median_interval < "$sandbox/cpu_ratio_raster")"
