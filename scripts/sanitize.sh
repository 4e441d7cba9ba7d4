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

# The benchmarks are no part of the suite: not built here. Programs run
# several times slower under the sanitizers: each test program gets four
# times its usual time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$sanitizers" \
    -DLUMETRA_TEST_TIMEOUT_SCALE=4 >/dev/null
ninja -C "$build" -j "$jobs"

# Leaks of system libraries are suppressed (see the file). AddressSanitizer's
# reports go to files, so those of the programs the tests start (the SUP
# exporter, the second program instances) count as well as the test
# programs' own; they are shown at the end and any of them fails the run.
# Built by GCC, UndefinedBehaviorSanitizer runs beside it in a runtime of its
# own that takes no log_path: its reports go to the program's standard error
# and the program stops there. A test program's report so fails its test; a
# started program's shows only as that program failing (exit code 1).
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest -j "$jobs" --output-on-failure "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
    cat "$reports"/*
    echo "sanitizer reports: $(ls "$reports" | wc -l) (in $reports)" >&2
    status=1
fi
exit "$status"
