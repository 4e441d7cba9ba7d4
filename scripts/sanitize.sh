#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in its own build folder and runs it. Any report fails the run: undefined
# behaviour stops the program, leaks fail it at exit.
#   scripts/sanitize.sh [-jN] [ctest arguments...]
# BUILD_DIR (default build-sanitize) names the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [[ ${1:-} == -j* ]]; then
    jobs=${1#-j}
    shift
fi
build=${BUILD_DIR:-$root/build-sanitize}
sanitizers=address,undefined
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

# The benchmarks are no part of the suite: not built here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$sanitizers" >/dev/null
ninja -C "$build" -j "$jobs"

# fontconfig keeps its caches until the process ends: a known leak of the
# library, not of this program.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -j "$jobs" --output-on-failure "$@"
