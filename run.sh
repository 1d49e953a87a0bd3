#!/bin/bash
# Builds Strumvale (Release) with the data files it needs and starts it.
# Arguments are passed on to the program.
#   ./run.sh --gallery [ID]   starts the gallery instead: the libraries' pages,
#                             boards, windows and dialogs by id (no ID: a list).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/scripts/install-deps.sh"

build="$here/build"
bash "$here/scripts/configure.sh" "$here" "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)"

# The program finds its note samples and slides in Resources/ below its
# working directory.
cd "$build/app"
if [ "${1:-}" = "--gallery" ]; then
    shift
    exec "$build/gallery/StrumvaleGallery" "$@"
fi
exec ./Strumvale "$@"
