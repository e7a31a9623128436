#!/usr/bin/env bash
# The clipboard panel's search beside grep, on one generated history of
# ENTRIES entries (BYTES of mixed text, file lists and images):
#   per keystroke: vesk-clipboard-search filters the loaded history for each
#       prefix of QUERY (the filtering alone, in the program, as the panel
#       does while typing) against one `grep -ciF <prefix>` over the same texts
#       in one file, one line per entry
#   loading: `vesk-clipboard-search load` decodes history.json against
#       `jq length` on it, each as a whole process
# Prints the times and the ratios (below 1: ours takes less); the counts of
# matching entries are printed beside grep's matching lines.
#   ENTRIES=10000 BYTES=20000000 QUERY="release notes" RUNS=3 bash bench/clipboard_search.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ENTRIES="${ENTRIES:-10000}"
BYTES="${BYTES:-20000000}"
QUERY="${QUERY:-release notes}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool jq jq
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-clipboard-search >/dev/null
SEARCH="$BUILD_DIR/bench/vesk-clipboard-search"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
OUT="$WORK/out"
"$SEARCH" gen "$WORK" "$ENTRIES" "$BYTES"

# Ours: the best per-keystroke average of RUNS runs.
ours_us=""
for ((r = 0; r < RUNS; r++)); do
  "$SEARCH" search "$WORK/history.json" "$QUERY" >"$WORK/ours.txt"
  t=$(awk -F'\t' '$1 == "per-keystroke-us" { print $2 }' "$WORK/ours.txt")
  if [ -z "$ours_us" ] || [ "$t" -lt "$ours_us" ]; then ours_us=$t; fi
done

# grep: one process per keystroke, the best of RUNS for each prefix, averaged.
grep_total=0
for ((n = 1; n <= ${#QUERY}; n++)); do
  prefix="${QUERY:0:n}"
  t=$(best grep -ciF -- "$prefix" "$WORK/texts.txt" || true)
  grep_total=$((grep_total + t))
  printf '%s\tours %s\tgrep %s\n' "$prefix" \
    "$(awk -F'\t' -v p="$prefix" '$1 == p { print $2 }' "$WORK/ours.txt")" "$(cat "$OUT")"
done
grep_us=$((grep_total / ${#QUERY}))

load_us=$(best "$SEARCH" load "$WORK/history.json")
jq_us=$(best jq length "$WORK/history.json")

echo "== $ENTRIES entries, $(wc -c <"$WORK/history.json") bytes of history.json, query \"$QUERY\""
echo "per keystroke: ours $(ms "$ours_us"), grep -ciF $(ms "$grep_us"), ratio $(ratio "$ours_us" "$grep_us")"
echo "loading:       ours $(ms "$load_us"), jq length $(ms "$jq_us"), ratio $(ratio "$load_us" "$jq_us")"
