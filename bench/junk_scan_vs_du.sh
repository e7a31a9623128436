#!/usr/bin/env bash
# The whole junk scan beside `du -sxB1` on one generated Mac-like home.
#
# Generates a home of about FILES files, then times (RUNS rounds, warm cache,
# the commands taking turns within each round, each as a whole process: the
# best wall and CPU time and the largest peak memory of each are kept):
#   - the junk scan (vesk-junk-scan, $HOME pointed at the generated home),
#   - du -sxB1 over the home's Library folder,
#   - du -sxB1 over the whole home (everything the scan may read: Library,
#     the Trash, dot folders, Downloads and the project folders).
# Prints files per second of the scan, the wall, CPU and memory ratios (below
# 1: ours uses less), and the machine's load (uptime) beside them: the paired
# runs share the load.
# With BEFORE=<an older vesk-junk-scan>, that build scans the same home too:
# its time is printed beside ours and its result must be ours, item by item
# (path, bytes, pre-selection and block of every item), else the run fails.
#
#   FILES=200000 RUNS=3 bash bench/junk_scan_vs_du.sh
#   BEFORE=/path/to/old/build/bench/vesk-junk-scan bash bench/junk_scan_vs_du.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-junk-scan vesk-gen-home >/dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
"$BUILD_DIR/bench/vesk-gen-home" "$HOME_DIR" "$FILES" 7 4096
files_in_home=$(find "$HOME_DIR" -xdev -type f | wc -l)
files_in_library=$(find "$HOME_DIR/Library" -xdev -type f | wc -l)

source bench/timing.sh
source bench/storage_rounds.sh

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
# Paired runs: each round times the scan, du over Library, du over the home
# and the older build one after another, so that a change in the machine's
# load falls on all of them alike.
for ((r = 0; r < RUNS; r++)); do
  timed scan "$WORK/out.ours" env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BUILD_DIR/bench/vesk-junk-scan" --items
  timed du-Library /dev/null du -sxB1 "$HOME_DIR/Library"
  timed du-home /dev/null du -sxB1 "$HOME_DIR"
  if [ -n "${BEFORE:-}" ]; then
    timed before "$WORK/out.before" env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BEFORE" --items
  fi
done
read -r _ categories items found <"$WORK/out.ours"
grep '^item ' "$WORK/out.ours" | sort >"$WORK/items.ours" || true

echo "home: $files_in_home files ($files_in_library in Library); junk scan: $categories categories, $items items, $found bytes found"
report scan du-Library du-home ${BEFORE:+before}
awk -v f="$files_in_home" -v s="$(best_of scan 2)" 'BEGIN { printf "files per second  %.0f\n", f / (s > 0 ? s : 0.01) }'
echo "ratio scan/du(Library) wall $(ratio_of scan du-Library wall)  cpu $(ratio_of scan du-Library cpu)  memory $(ratio_of scan du-Library rss)"
echo "ratio scan/du(home)    wall $(ratio_of scan du-home wall)  cpu $(ratio_of scan du-home cpu)  memory $(ratio_of scan du-home rss)"

fail=0
if [ -n "${BEFORE:-}" ]; then
  read -r _ b_categories b_items b_found <"$WORK/out.before"
  grep '^item ' "$WORK/out.before" | sort >"$WORK/items.before" || true
  echo "before: $b_categories categories, $b_items items, $b_found bytes found"
  echo "ratio scan/before wall $(ratio_of scan before wall)  cpu $(ratio_of scan before cpu)  memory $(ratio_of scan before rss)"
  if [ "$b_categories $b_items $b_found" != "$categories $items $found" ]; then
    echo "MISMATCH: the result differs from the older build's"; fail=1
  fi
  # An older build that cannot list its items is compared by its totals only.
  if [ -s "$WORK/items.before" ] && ! cmp -s "$WORK/items.before" "$WORK/items.ours"; then
    echo "MISMATCH: items differ from the older build's (< before, > ours):"
    diff "$WORK/items.before" "$WORK/items.ours" | grep '^[<>]' | head -20
    fail=1
  fi
fi
echo "load (1, 5, 15 min): $load_before before the runs, $(cut -d' ' -f1-3 /proc/loadavg) after; $(nproc) processors"
exit $fail
