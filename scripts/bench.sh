#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark in bench/.
#
#   scripts/bench.sh [benchmark arguments]   the Google Benchmark figures
#   scripts/bench.sh --instructions          instruction counts under callgrind
#       (valgrind): building the field database, destroying it, one field
#       edit, one open, one save and one close of the richest codeplug, and
#       record-set edits with the tree window open on the offscreen display
#       (an insert and a delete at record 1 and an append, of the
#       personalities and the Zuv calls of the richest codeplug and of a
#       255-personality one). Times wander on a loaded machine; these counts
#       repeat.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null

if [ "${1:-}" != "--instructions" ]; then
  cmake --build --preset release
  for b in build/release/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
  done
  exit 0
fi

cmake --build --preset release --target bench_field_database bench_open_save bench_tree_edits
bench=build/release/bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Collected instructions of a callgrind run (the "Collected" line of its summary).
collected() {
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$1" | tail -1
}

per_op() { # name total count
  awk -v n="$1" -v t="$2" -v c="$3" 'BEGIN { printf "%-32s %14.0f instructions\n", n, t / c }'
}

# The field database: each operation done 10 times, collected alone.
for op in build destroy edit; do
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/fd.$op" \
    "$bench/bench_field_database" --callgrind="$op" >"$out/fd.$op.log" 2>&1
  per_op "field database: $op" "$(collected "$out/fd.$op.log")" 10
done

# Open, save and close: one iteration each, only the operation itself collected.
for op in Open Save Close; do
  valgrind --tool=callgrind --toggle-collect="*${op}Once*" --callgrind-out-file="$out/os.$op" \
    "$bench/bench_open_save" --benchmark_filter="${op}Codeplug" --benchmark_min_time=0 \
    >"$out/os.$op.log" 2>&1
  # Google Benchmark prints: name, time, unit, cpu, unit, iterations.
  iterations=$(awk -v op="BM_${op}Codeplug" '$1 == op { print $6; exit }' "$out/os.$op.log")
  per_op "codeplug: $(echo "$op" | tr 'A-Z' 'a-z')" "$(collected "$out/os.$op.log")" "${iterations:-1}"
done

# Record-set edits with the tree window open: one edit each, only the edit
# and the screen brought up to date after it collected.
for file in richest largest; do
  for set in cnvper zuvcall; do
    for edit in insert_first delete_first append; do
      name="BM_TreeEdit/$file/$set/$edit"
      QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no --toggle-collect="*EditOnce*" \
        --callgrind-out-file="$out/te.$file.$set.$edit" "$bench/bench_tree_edits" --callgrind="$name" \
        >"$out/te.$file.$set.$edit.log" 2>&1
      per_op "tree: $file $set $edit" "$(collected "$out/te.$file.$set.$edit.log")" 1
    done
  done
done
