#!/bin/bash
# Builds Strumvale (Release) with the data files it needs and starts it.
# Arguments are passed on to the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/scripts/install-deps.sh"

build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# The program finds its note samples and slides in Resources/ below its
# working directory.
cd "$build/app"
exec ./Strumvale "$@"
