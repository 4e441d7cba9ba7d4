#!/usr/bin/env bash
# Counts the instructions of a 10 MB save into the file itself and of the same
# save by rename with callgrind (the saves alone: the program starts and stops
# the count around them) and prints both and their ratio.
# Usage: bench/save_in_place.sh <build folder> [MB]
set -euo pipefail
build=${1:?usage: bench/save_in_place.sh <build folder> [MB]}
mb=${2:-10}
cmake --build "$build" --target save_in_place_bench >&2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
  valgrind --tool=callgrind --vgdb=no --instr-atstart=no --callgrind-out-file="$out/$1.out" \
    "$build/bench/save_in_place_bench" "--$1" --mb "$mb" >/dev/null 2>"$out/$1.log" ||
    { cat "$out/$1.log" >&2; exit 1; }
  sed -n 's/^totals: *//p' "$out/$1.out"
}
rename=$(count by-rename)
inplace=$(count in-place)
echo "by rename:          $rename instructions"
echo "into the file itself: $inplace instructions"
awk -v a="$inplace" -v b="$rename" 'BEGIN { printf "ratio: %.3f\n", a / b }'
