#!/usr/bin/env bash
# The space map scanner beside gdu and ncdu on one generated home:
#   vesk-storage map <home>   the home's children measured (six at a time)
#   gdu -n -p -x <home>       gdu's non-interactive listing of the same
#   ncdu -x -o /dev/null      ncdu's scan, exported nowhere
# The three take turns for RUNS rounds (warm cache), each timed as a whole
# process; prints the best wall and CPU time of each, its peak memory, the
# ratios (below 1: ours is faster or smaller) and the peak memory per entry
# of the tree: ours and the peers' growth over a scan of an empty folder.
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
source bench/storage_rounds.sh
HOME_DIR="$WORK/home"
EMPTY="$WORK/empty"
mkdir -p "$EMPTY"
"$BUILD_DIR/bench/vesk-gen-home" "$HOME_DIR" "$FILES" 1 >/dev/null
ENTRIES=$(find "$HOME_DIR" -mindepth 1 | wc -l)

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache

for ((r = 0; r < RUNS; r++)); do
  timed ours "$WORK/ours" "$STORAGE" map "$HOME_DIR"
  timed gdu /dev/null gdu -n -p -x "$HOME_DIR"
  timed ncdu /dev/null ncdu -x -o /dev/null "$HOME_DIR"
done
# Each one's footprint with nothing to walk.
timed ours-empty /dev/null "$STORAGE" map "$EMPTY"
timed gdu-empty /dev/null gdu -n -p -x "$EMPTY"
timed ncdu-empty /dev/null ncdu -x -o /dev/null "$EMPTY"
echo "== space map of a generated home ($ENTRIES entries), warm cache, $RUNS rounds"
report ours gdu ncdu
echo "ratio ours/gdu  wall $(ratio_of ours gdu wall)  cpu $(ratio_of ours gdu cpu)  memory $(ratio_of ours gdu rss)"
echo "ratio ours/ncdu wall $(ratio_of ours ncdu wall)  cpu $(ratio_of ours ncdu cpu)  memory $(ratio_of ours ncdu rss)"
per_entry() { awk -v a="$(best_of "$1" 4)" -v b="$(best_of "$1-empty" 4)" -v n="$ENTRIES" 'BEGIN { printf "%.1f", (a - b) * 1024 / n }'; }
echo "peak memory per entry (growth over an empty scan):"
echo "  ours $(per_entry ours) B   gdu $(per_entry gdu) B   ncdu $(per_entry ncdu) B"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

fail=0
not_counted() { find "$1" -xdev \( -type d -o -type l \) -printf '%b\n' | awk '{ s += $1 } END { print s * 512 }'; }
while IFS=$'\t' read -r bytes path; do
  expected=$(( $(du -sxB1 "$path" | awk '{ print $1 }') - $(not_counted "$path") ))
  if [ "$bytes" != "$expected" ]; then echo "MISMATCH $path: ours $bytes, du (files only) $expected"; fail=1; fi
done <"$WORK/ours"
echo "children $(wc -l <"$WORK/ours"), totals checked against du"

exit $fail
