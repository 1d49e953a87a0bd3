#!/bin/bash
# Configures a build folder with Ninja, which keeps both processors of a
# small machine busier than make does on a build of this size.
# A folder configured earlier with another generator is configured afresh
# (CMake refuses to switch generators in place).
# Usage: scripts/configure.sh <source-dir> <build-dir> [cmake arguments...]
set -euo pipefail
source_dir=$1
build_dir=$2
shift 2
cache="$build_dir/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "$cache" "$build_dir/CMakeFiles"
fi
cmake -G Ninja -S "$source_dir" -B "$build_dir" "$@" >/dev/null
