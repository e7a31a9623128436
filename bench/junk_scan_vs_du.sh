#!/usr/bin/env bash
# The whole junk scan beside `du -sxB1` on one generated Mac-like home.
#
# Generates a home of about FILES files, then times (best of RUNS, warm cache,
# the commands taking turns within each round):
#   - the junk scan (vesk-junk-scan, $HOME pointed at the generated home),
#   - du -sxB1 over the home's Library folder,
#   - du -sxB1 over the whole home (everything the scan may read: Library,
#     the Trash, dot folders, Downloads and the project folders).
# Prints files per second of the scan, both time ratios (below 1: ours is
# faster), the CPU time of the scan beside du's over Library, and the
# machine's load (uptime) beside them: the paired runs share the load.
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

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
# Paired runs: each round times the scan, du over Library, du over the home
# and the older build one after another, so that a change in the machine's
# load falls on all of them alike. The best of each is kept.
timed() { local out=$1 start end; shift; start=$(date +%s%N); "$@" >"$out"; end=$(date +%s%N); echo $(((end - start) / 1000)); }
keep() { if [ -z "${!1:-}" ] || [ "$2" -lt "${!1}" ]; then printf -v "$1" '%s' "$2"; fi; }
t_scan="" t_du_lib="" t_du_home="" t_before=""
for ((r = 0; r < RUNS; r++)); do
  keep t_scan "$(timed "$WORK/out.ours" env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BUILD_DIR/bench/vesk-junk-scan" --items)"
  keep t_du_lib "$(timed /dev/null du -sxB1 "$HOME_DIR/Library")"
  keep t_du_home "$(timed /dev/null du -sxB1 "$HOME_DIR")"
  if [ -n "${BEFORE:-}" ]; then
    keep t_before "$(timed "$WORK/out.before" env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BEFORE" --items)"
  fi
done
read -r _ categories items found <"$WORK/out.ours"
grep '^item ' "$WORK/out.ours" | sort >"$WORK/items.ours" || true

echo "home: $files_in_home files ($files_in_library in Library)"
echo "junk scan          $(ms "$t_scan")  $categories categories, $items items, $found bytes found"
echo "du -sxB1 Library   $(ms "$t_du_lib")"
echo "du -sxB1 home      $(ms "$t_du_home")"
awk -v f="$files_in_home" -v u="$t_scan" 'BEGIN { printf "files per second  %.0f\n", f / (u / 1e6) }'
echo "ratio scan/du(Library) $(ratio "$t_scan" "$t_du_lib")"
echo "ratio scan/du(home)    $(ratio "$t_scan" "$t_du_home")"

# CPU time (user + system, ms) of one run.
cpu() { /usr/bin/time -f '%U %S' -o "$WORK/cpu" "$@" >/dev/null 2>&1; awk '{ printf "%d", ($1 + $2) * 1000 }' "$WORK/cpu"; }
cpu_scan=$(cpu env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BUILD_DIR/bench/vesk-junk-scan")
cpu_du=$(cpu du -sxB1 "$HOME_DIR/Library")
echo "CPU scan $cpu_scan ms, du(Library) $cpu_du ms, ratio $(ratio "$cpu_scan" "$cpu_du")"

fail=0
if [ -n "${BEFORE:-}" ]; then
  read -r _ b_categories b_items b_found <"$WORK/out.before"
  grep '^item ' "$WORK/out.before" | sort >"$WORK/items.before" || true
  echo "before             $(ms "$t_before")  $b_categories categories, $b_items items, $b_found bytes found"
  echo "ratio scan/before  $(ratio "$t_scan" "$t_before")"
  echo "CPU before $(cpu env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BEFORE") ms"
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
