#!/bin/bash
# Rendering every chord photograph set on two cores, as a small build machine
# would: seconds per instrument and in all, each set on two threads.
# Usage: bench/run-chordphotos.sh <build-dir> [cores, default 0,1]
set -euo pipefail
build=${1:?build directory}
cores=${2:-0,1}
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out"
cmake --build "$build" --target chordphotos >/dev/null
tool="$build/tools/chordphotos/chordphotos"
total_start=$(date +%s.%N)
for pair in banjo:Banjo guitar:Guitar balalaika:Balalaika mandolin:Mandolin ukulele:Ukulele \
            bass:Bass bass2:Bass2 piano:Piano; do
    id=${pair%%:*}
    start=$(date +%s.%N)
    taskset -c "$cores" "$tool" --instrument "$id" --threads 2 \
        "$src/libs/cpp/QMMusic/${pair#*:}Chords.csv" "$out/$id"
    end=$(date +%s.%N)
    printf '%-10s %4d photographs %6.1f s\n' "$id" "$(ls "$out/$id" | grep -c "\.jpg$")" "$(echo "$end - $start" | bc)"
done
total_end=$(date +%s.%N)
printf 'all        %4d photographs %6.1f s\n' "$(ls "$out"/*/ | grep -c "\.jpg$")" "$(echo "$total_end - $total_start" | bc)"
