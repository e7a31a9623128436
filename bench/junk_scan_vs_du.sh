#!/usr/bin/env bash
# The whole junk scan beside `du -sxB1` on one generated Mac-like home.
#
# Generates a home of about FILES files, then times (best of RUNS, warm cache):
#   - the junk scan (vesk-junk-scan, $HOME pointed at the generated home),
#   - du -sxB1 over the home's Library folder,
#   - du -sxB1 over the whole home (everything the scan may read: Library,
#     the Trash, dot folders, Downloads and the project folders).
# Prints files per second of the scan and both time ratios (below 1: ours is
# faster).
#
#   FILES=200000 RUNS=3 bash bench/junk_scan_vs_du.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-junk-scan vesk-gen-home >/dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
"$BUILD_DIR/bench/vesk-gen-home" "$HOME_DIR" "$FILES" 7 4096
files_in_home=$(find "$HOME_DIR" -xdev -type f | wc -l)
files_in_library=$(find "$HOME_DIR/Library" -xdev -type f | wc -l)

OUT="$WORK/out"
source bench/timing.sh

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache
t_scan=$(best env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$BUILD_DIR/bench/vesk-junk-scan")
read -r _ categories items found <"$OUT"
t_du_lib=$(best du -sxB1 "$HOME_DIR/Library")
t_du_home=$(best du -sxB1 "$HOME_DIR")

echo "home: $files_in_home files ($files_in_library in Library)"
echo "junk scan          $(ms "$t_scan")  $categories categories, $items items, $found bytes found"
echo "du -sxB1 Library   $(ms "$t_du_lib")"
echo "du -sxB1 home      $(ms "$t_du_home")"
awk -v f="$files_in_home" -v u="$t_scan" 'BEGIN { printf "files per second  %.0f\n", f / (u / 1e6) }'
echo "ratio scan/du(Library) $(ratio "$t_scan" "$t_du_lib")"
echo "ratio scan/du(home)    $(ratio "$t_scan" "$t_du_home")"
