#!/usr/bin/env bash
# The measuring walk beside du and gdu on one generated tree.
#
# Generates about 200,000 files in 8 sibling roots of nested folders, then
#   1. one walk over the whole tree: FS::allocatedSize vs `du -sxB1` vs `gdu -npsx`
#   2. the 8 roots at once: FS::measureAll (width 8, default I/O budget) vs gdu
#      on their common parent (and du over the 8 roots, for reference).
# Prints the best wall time of RUNS runs of each (warm cache), the ratios
# (below 1: ours is faster), the peak memory of the one-walk runs and the
# machine's load (uptime) beside them: the paired runs share the load, the
# ratios are what to compare. Fails when our byte total differs from du's.
# A single root is walked by several threads (as wide as the I/O budget).
#
# Our totals count files only: folders and symbolic links occupy nothing of
# their own in a measurement, while du counts their blocks too. The expected
# figure is therefore du's total minus the blocks of the folders and links
# (find -printf %b); hard links count once in both.
#
#   FILES=200000 RUNS=5 bash bench/measure.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
ROOTS=8
RUNS="${RUNS:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool gdu gdu
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-measure >/dev/null
MEASURE="$BUILD_DIR/bench/vesk-measure"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
TREE="$WORK/tree"
mkdir -p "$TREE"
"$MEASURE" generate "$TREE" "$FILES" "$ROOTS"
ROOT_PATHS=()
for ((i = 0; i < ROOTS; i++)); do ROOT_PATHS+=("$TREE/root$i"); done

OUT="$WORK/out"

# The bytes du counts under PATHS... that a measurement does not: the blocks
# of the folders and links themselves.
not_counted() { find "$@" -xdev \( -type d -o -type l \) -printf '%b\n' | awk '{ s += $1 } END { print s * 512 }'; }
fail=0
# check_total OURS EXPECTED: a differing byte total fails the run.
check_total() {
  if [ "$1" != "$2" ]; then echo "MISMATCH: ours $1, du (files only) $2"; fail=1; fi
}

du -sxB1 "$TREE" >/dev/null # warm the cache

echo "== one walk over $FILES files"
t_ours=$(best "$MEASURE" one "$TREE"); ours=$(awk '{ print $1 }' "$OUT")
t_du=$(best du -sxB1 "$TREE"); du_total=$(awk '{ print $1 }' "$OUT")
t_gdu=$(best gdu -n -p -s -x --no-prefix "$TREE"); gdu_total=$(awk '{ print $1 }' "$OUT")
expected=$((du_total - $(not_counted "$TREE")))
echo "FS::allocatedSize $(ms "$t_ours")  bytes $ours"
echo "du -sxB1          $(ms "$t_du")  bytes $du_total (files only: $expected)"
echo "gdu -npsx         $(ms "$t_gdu")  bytes $gdu_total"
echo "ratio ours/du  $(ratio "$t_ours" "$t_du")"
echo "ratio ours/gdu $(ratio "$t_ours" "$t_gdu")"
check_total "$ours" "$expected"
# Peak resident memory in KiB of one run.
peak() { /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null 2>&1; tail -1 "$WORK/rss"; }
mem_ours=$(peak "$MEASURE" one "$TREE")
mem_gdu=$(peak gdu -n -p -s -x --no-prefix "$TREE")
mem_du=$(peak du -sxB1 "$TREE")
echo "peak memory  ours $((mem_ours / 1024)) MiB   gdu $((mem_gdu / 1024)) MiB   du $((mem_du / 1024)) MiB"
echo "load: $(uptime)"

echo "== measureAll over $ROOTS roots"
t_all=$(best "$MEASURE" all "${ROOT_PATHS[@]}"); all_total=$(awk '{ print $1 }' "$OUT")
t_gdu_all=$(best gdu -n -p -s -x --no-prefix "$TREE")
t_du_all=$(best du -sxB1 "${ROOT_PATHS[@]}")
du_all=$(awk '{ s += $1 } END { print s }' "$OUT")
expected_all=$((du_all - $(not_counted "${ROOT_PATHS[@]}")))
echo "FS::measureAll    $(ms "$t_all")  bytes $all_total"
echo "gdu (parent)      $(ms "$t_gdu_all")"
echo "du (8 roots)      $(ms "$t_du_all")  files only: $expected_all"
echo "ratio ours/gdu $(ratio "$t_all" "$t_gdu_all")"
echo "ratio ours/du  $(ratio "$t_all" "$t_du_all")"
check_total "$all_total" "$expected_all"
echo "load: $(uptime)"
exit $fail
