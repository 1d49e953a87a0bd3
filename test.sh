#!/bin/bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test headless through CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/scripts/install-deps.sh"

build="$here/build-asan"
# STRUMVALE_JOBS caps the parallel compilers and tests where several builds
# share one machine.
jobs=${STRUMVALE_JOBS:-$(nproc)}
bash "$here/scripts/configure.sh" "$here" "$build" -DCMAKE_BUILD_TYPE=Debug -DSTRUMVALE_SANITIZE=ON \
     -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0" -DBUILD_TESTING=ON
cmake --build "$build" -j"$jobs"

# The App's singletons live until the process ends by design, so leak
# reports would only repeat that; every other sanitizer finding fails.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The tests play through a sound server of the run's own (PulseAudio with a
# null sink, see scripts/sound-server.sh), stopped when the run ends, also
# on failure; the tests that record it must find it.
sound_server=$(mktemp -d "${TMPDIR:-/tmp}/strumvale-sound.XXXXXX")
trap 'bash "$here/scripts/sound-server.sh" stop "$sound_server"' EXIT
eval "$(bash "$here/scripts/sound-server.sh" start "$sound_server")"
export STRUMVALE_SOUND_SERVER=required
cd "$build"
# A test program spends part of its time waiting (for the sound server, its
# timers, the helpers it starts), so one more test than processors keeps
# them busy; a test that must run alone still does (RUN_SERIAL).
ctest --output-on-failure -j"$((jobs + 1))"
