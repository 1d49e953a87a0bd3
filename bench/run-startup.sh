#!/bin/bash
# Start-up side by side: a minimal Qt window against Strumvale's main window,
# first painted frame after process start, median of several runs each.
# Usage: bench/run-startup.sh <build-dir> [runs]
set -euo pipefail
build=${1:?build directory}
runs=${2:-15}
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox"
cmake --build "$build" --target bench_StartupMinimal bench_StartupStrumvale >/dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
cd "$build/app"
for name in bench_StartupMinimal bench_StartupStrumvale; do
    for _ in $(seq "$runs"); do "$build/bench/$name" | cut -d' ' -f1; done > "$sandbox/$name"
    echo "$name: median $(median < "$sandbox/$name") ms over $runs runs"
done
