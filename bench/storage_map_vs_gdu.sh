#!/usr/bin/env bash
# The space map scanner beside gdu and ncdu on one generated home:
#   vesk-storage map <home>   the home's children measured (six at a time)
#   gdu -n -p -x <home>       gdu's non-interactive listing of the same
#   ncdu -x -o /dev/null      ncdu's scan, exported nowhere
# Prints the best wall time of RUNS runs of each (warm cache), the ratios
# (below 1: ours is faster) and the peak memory per entry of the tree: ours
# and the peers' growth over a scan of an empty folder.
# Fails when a child's total differs from `du -sxB1` of that child minus the
# blocks of its folders and links (a measurement counts files only, as
# bench/measure.sh explains).
#   FILES=200000 RUNS=5 bash bench/storage_map_vs_gdu.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
RUNS="${RUNS:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool gdu gdu
need_tool ncdu ncdu
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-gen-home vesk-storage >/dev/null
STORAGE="$BUILD_DIR/bench/vesk-storage"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
EMPTY="$WORK/empty"
mkdir -p "$EMPTY"
"$BUILD_DIR/bench/vesk-gen-home" "$HOME_DIR" "$FILES" 1 >/dev/null
ENTRIES=$(find "$HOME_DIR" -mindepth 1 | wc -l)
OUT="$WORK/out"

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache

t_ours=$(best "$STORAGE" map "$HOME_DIR")
cp "$OUT" "$WORK/ours"
run_gdu() { gdu -n -p -x "$1" 2>/dev/null; }
run_ncdu() { ncdu -x -o /dev/null "$1" 2>/dev/null; }
t_gdu=$(best run_gdu "$HOME_DIR")
t_ncdu=$(best run_ncdu "$HOME_DIR")
echo "== space map of a generated home ($ENTRIES entries)"
echo "vesk-storage map   $(ms "$t_ours")"
echo "gdu -n -p -x       $(ms "$t_gdu")"
echo "ncdu -x -o null    $(ms "$t_ncdu")"
echo "ratio ours/gdu  $(ratio "$t_ours" "$t_gdu")"
echo "ratio ours/ncdu $(ratio "$t_ours" "$t_ncdu")"

fail=0
not_counted() { find "$1" -xdev \( -type d -o -type l \) -printf '%b\n' | awk '{ s += $1 } END { print s * 512 }'; }
while IFS=$'\t' read -r bytes path; do
  expected=$(( $(du -sxB1 "$path" | awk '{ print $1 }') - $(not_counted "$path") ))
  if [ "$bytes" != "$expected" ]; then echo "MISMATCH $path: ours $bytes, du (files only) $expected"; fail=1; fi
done <"$WORK/ours"
echo "children $(wc -l <"$WORK/ours"), totals checked against du"

# Peak resident memory in KiB of one run.
peak() { /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null 2>&1; tail -1 "$WORK/rss"; }
per_entry() { awk -v a="$1" -v b="$2" -v n="$ENTRIES" 'BEGIN { printf "%.1f", (a - b) * 1024 / n }'; }
ours_tree=$(peak "$STORAGE" map "$HOME_DIR"); ours_empty=$(peak "$STORAGE" map "$EMPTY")
gdu_tree=$(peak gdu -n -p -x "$HOME_DIR"); gdu_empty=$(peak gdu -n -p -x "$EMPTY")
ncdu_tree=$(peak ncdu -x -o /dev/null "$HOME_DIR"); ncdu_empty=$(peak ncdu -x -o /dev/null "$EMPTY")
echo "peak memory per entry (growth over an empty scan):"
echo "  ours $(per_entry "$ours_tree" "$ours_empty") B   gdu $(per_entry "$gdu_tree" "$gdu_empty") B   ncdu $(per_entry "$ncdu_tree" "$ncdu_empty") B"
exit $fail
