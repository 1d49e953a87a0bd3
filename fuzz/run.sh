#!/bin/bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs one or
# all of them.
#   fuzz/run.sh                      every harness for 60 seconds
#   fuzz/run.sh <name> [runs]        one harness (fuzz_<name> or <name>) for
#                                    that many executions (default 1000000)
#   fuzz/run.sh <name> -max_total_time=600 [more libFuzzer flags]
# Seeds: the committed texts in fuzz/seeds/<harness>/ and what the seed
# writer fuzz/seed_<name>.cpp, when there is one, writes to
# build-fuzz/seeds/<harness>/; the corpus grows in
# build-fuzz/corpus/<harness>/, findings land in build-fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "Fuzzing needs clang and its runtime: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DSTRUMVALE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Harnesses that touch settings or folders get a home of their own.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# STRUMVALE_JOBS caps the parallel compilers where several builds share one
# machine.
jobs=${STRUMVALE_JOBS:-$(nproc)}

run_one() {
    local name=$1; shift
    cmake --build "$build" -j"$jobs" --target "$name" >/dev/null
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    local writer="seed_${name#fuzz_}"
    if [ -f "$here/fuzz/$writer.cpp" ]; then
        cmake --build "$build" -j"$jobs" --target "$writer" >/dev/null
        "$build/fuzz/$writer" "$build/seeds/$name"
    fi
    local seeds=()
    for d in "$here/fuzz/seeds/$name" "$build/seeds/$name"; do
        [ -d "$d" ] && seeds+=("$d")
    done
    # The import's depth limit (256) is reached only by inputs of a few
    # kilobytes, longer than libFuzzer's default limit.
    local defaults=()
    if [ "$name" = fuzz_settings_import ] && [[ " $* " != *" -max_len="* ]]; then
        defaults+=(-max_len=65536)
    fi
    # The contact-book harness builds texts up to a megabyte from its input;
    # a reading that takes seconds there is the fault it looks for.
    if [ "$name" = fuzz_vcard_book ] && [[ " $* " != *" -timeout="* ]]; then
        defaults+=(-timeout=30)
    fi
    echo "== $name ${defaults[*]} $*"
    "$build/fuzz/$name" -artifact_prefix="$build/findings/$name/" -print_final_stats=1 \
        "${defaults[@]}" "$@" "$build/corpus/$name" "${seeds[@]}"
}

if [ $# -eq 0 ]; then
    for source in "$here"/fuzz/fuzz_*.cpp; do
        run_one "$(basename "$source" .cpp)" -max_total_time=60
    done
    exit 0
fi
name=$1; shift
[[ $name == fuzz_* ]] || name="fuzz_$name"
if [ $# -eq 0 ]; then
    set -- -runs=1000000
elif [[ $1 =~ ^[0-9]+$ ]]; then
    runs=$1; shift
    set -- -runs="$runs" "$@"
fi
run_one "$name" "$@"
