#!/usr/bin/env bash
# The deletion engine's per-item pass beside `rm -rf` on the same generated files.
#
# Three measurements, each the best of RUNS runs, every run on a freshly
# generated tree of FILES small files (FOLDERS folders) in a temporary home:
#   a. the FILES files as FILES items, deleted permanently, vs rm -rf of them
#   b. the same items moved to the Trash, vs rm -rf of them
#   c. FILES files with repeated names (PER_FOLDER names in every folder) to the
#      Trash, vs FILES unique names to the Trash: the cost of finding free names
# The engine's time is that of DeletionEngine::remove alone, as vesk-remove
# reports it (building the items and their snapshots is the scan's work); rm's
# is the wall time of `xargs rm -rf` over the list. The trees are removed fresh
# from the page cache, not synced first: once they are on disk, waiting on the
# file system's journal swamps the per-item work being compared. Prints the
# three ratios (below 1: ours is faster).
#
#   FILES=50000 FOLDERS=2000 RUNS=3 bash bench/removal_vs_rm.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-50000}"
FOLDERS="${FOLDERS:-2000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"
PER_FOLDER=$((FILES / FOLDERS))

source bench/timing.sh
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-remove >/dev/null
REMOVE="$BUILD_DIR/bench/vesk-remove"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
TREE="$HOME_DIR/Library/Caches/bench"
LIST="$WORK/list"
mkdir -p "$HOME_DIR/.Trash"

# fresh unique|repeated: a new tree (and an empty Trash), its paths in $LIST.
fresh() {
  rm -rf "$TREE" "$HOME_DIR/.Trash"
  mkdir -p "$TREE" "$HOME_DIR/.Trash"
  "$REMOVE" generate "$TREE" "$FOLDERS" "$PER_FOLDER" "$1" >"$LIST"
}
# engine unique|repeated trash|permanent: best µs of the pass over RUNS fresh trees.
engine() {
  local best="" t removed failed
  for ((r = 0; r < RUNS; r++)); do
    fresh "$1"
    read -r t removed failed < <(env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" "$REMOVE" "$2" "$LIST")
    [ "$removed" -eq "$FILES" ] || { echo "only $removed of $FILES removed ($failed failed)" >&2; exit 1; }
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
# rm_files: best wall µs of `xargs rm -rf` over RUNS fresh trees.
rm_files() {
  local best="" start end
  for ((r = 0; r < RUNS; r++)); do
    fresh unique
    start=$(date +%s%N)
    xargs rm -rf <"$LIST"
    end=$(date +%s%N)
    local t=$(((end - start) / 1000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

t_rm=$(rm_files)
t_perm=$(engine unique permanent)
t_trash=$(engine unique trash)
t_repeated=$(engine repeated trash)

echo "$FILES files in $FOLDERS folders, best of $RUNS"
echo "rm -rf                       $(ms "$t_rm")"
echo "engine, permanent            $(ms "$t_perm")"
echo "engine, to the Trash         $(ms "$t_trash")"
echo "engine, Trash, $PER_FOLDER names repeated $(ms "$t_repeated")"
echo "ratio permanent/rm          $(ratio "$t_perm" "$t_rm")   (target 1.5 or less)"
echo "ratio trash/rm              $(ratio "$t_trash" "$t_rm")   (target 2.0 or less)"
echo "ratio repeated/unique names $(ratio "$t_repeated" "$t_trash")   (target 2.5 or less)"
