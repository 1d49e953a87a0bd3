#!/bin/sh
# Runs one test program headless with its own empty home and XDG folders,
# removed afterwards, so tests never see or change a real user's settings.
set -u
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/strumvale-test.XXXXXX") || exit 1
trap 'rm -rf "$sandbox"' EXIT INT TERM
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" "$sandbox/runtime" "$sandbox/work"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$sandbox/config"
export XDG_DATA_HOME="$sandbox/data"
export XDG_CACHE_HOME="$sandbox/cache"
export XDG_RUNTIME_DIR="$sandbox/runtime"
export QT_QPA_PLATFORM=offscreen
export STRUMVALE_TEST_WORKDIR="$sandbox/work"
# QtTest's own five minutes per test function would end a long function on a
# busy machine before CTest's limit on the program, which is the one that
# tells a hang.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-3600000}"
cd "$sandbox/work" || exit 1
"$@"
