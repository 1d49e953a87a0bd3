#!/bin/bash
# Start-up as a user sees it: process start to the first painted frame of the
# program's own main, against a bare Qt window, run in turn (bare, program,
# bare, program, ...) so that a machine busy with other work slows both alike.
# Prints each side's median and the median of the pair-by-pair ratios.
# Usage: bench/run-startup.sh <build-dir> [pairs]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
pairs=${2:-40}
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox"
cmake --build "$build" --target bench_StartupMinimal bench_StartupStrumvale >/dev/null
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The clock is read by the shell itself (no extra process) just before it
# starts the program.
# Prints the wall time and the processor time to the first frame.
first_frame() {
    STARTUP_T0_NS=${EPOCHREALTIME/./}000 "$build/bench/$1" 2>/dev/null \
        | awk '/^cpu / {cpu = $2} / ms$/ && !/^cpu / {wall = $1} END {print wall, cpu}'
}
# The program reads its data from Resources/ below the working directory.
cd "$build/app"
# One unmeasured pair loads both into the file cache.
first_frame bench_StartupMinimal >/dev/null
first_frame bench_StartupStrumvale >/dev/null
for _ in $(seq "$pairs"); do
    read -r bare bare_cpu < <(first_frame bench_StartupMinimal)
    read -r program program_cpu < <(first_frame bench_StartupStrumvale)
    echo "$bare" >> "$sandbox/bare"
    echo "$program" >> "$sandbox/program"
    awk -v a="$program" -v b="$bare" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/ratio"
    echo "$bare_cpu" >> "$sandbox/bare_cpu"
    echo "$program_cpu" >> "$sandbox/program_cpu"
    awk -v a="$program_cpu" -v b="$bare_cpu" 'BEGIN {printf "%.3f\n", a / b}' >> "$sandbox/cpu_ratio"
done
echo "bare window:   median $(median < "$sandbox/bare") ms to the first frame"
echo "Strumvale:     median $(median < "$sandbox/program") ms to the first frame"
echo "ratio (pairs): median $(median < "$sandbox/ratio") over $pairs pairs"
# Processor time to the first frame, less disturbed by other work on the machine.
echo "processor time: bare $(median < "$sandbox/bare_cpu") ms, Strumvale $(median < "$sandbox/program_cpu") ms," \
     "ratio (pairs) $(median < "$sandbox/cpu_ratio")"
