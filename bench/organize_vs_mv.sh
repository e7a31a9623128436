#!/usr/bin/env bash
# One run of the folder organizer beside a `mv -n` loop on copies of one
# folder of loose files (an hour old, of every kind), round by round:
#   vesk-organize apply <folder> <journal>   plans every category and files
#       each file into "Pemmo收纳/<category>", journaling the run around every
#       move, on a journal seeded with BATCHES earlier runs of MOVES moves each
#   a shell loop that runs `mv -n <file> <destination>` once per file (one
#       process per file) into the same destinations, their folders made first
# Each is timed as a whole process; prints wall time, CPU time and peak memory
# of both and their ratios (below 1: ours uses less). Both folders must end
# alike (the same files at the same places) or the run fails.
#   FILES=500 BATCHES=200 MOVES=10 RUNS=3 bash bench/organize_vs_mv.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-500}"
BATCHES="${BATCHES:-200}"
MOVES="${MOVES:-10}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
source bench/rounds.sh
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-organize >/dev/null
ORGANIZE="$BUILD_DIR/bench/vesk-organize"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$ORGANIZE" gen "$WORK/template" "$FILES"
"$ORGANIZE" seed "$WORK/journal.json" "$BATCHES" "$MOVES"

# The peer's loop: the destination folders first, then one mv per file.
cat >"$WORK/mv-loop.sh" <<'SH'
cut -f2 "$1" | while IFS= read -r dst; do printf '%s\n' "${dst%/*}"; done | sort -u | while IFS= read -r d; do mkdir -p "$d"; done
while IFS=$'\t' read -r src dst; do mv -n "$src" "$dst"; done <"$1"
SH

for ((r = 0; r < RUNS; r++)); do
  rm -rf "$WORK/ours" "$WORK/peer"
  cp -a "$WORK/template" "$WORK/ours"
  cp -a "$WORK/template" "$WORK/peer"
  cp "$WORK/journal.json" "$WORK/ours.json"
  "$ORGANIZE" plan "$WORK/peer" >"$WORK/peer.plan"
  timed "$WORK/ours.times" "$WORK/ours.out" "$ORGANIZE" apply "$WORK/ours" "$WORK/ours.json"
  timed "$WORK/peer.times" "$WORK/peer.out" bash "$WORK/mv-loop.sh" "$WORK/peer.plan"
done
(cd "$WORK/ours" && find . | LC_ALL=C sort) >"$WORK/ours.tree"
(cd "$WORK/peer" && find . | LC_ALL=C sort) >"$WORK/peer.tree"

echo "== $FILES loose files filed, journal of $BATCHES runs x $MOVES moves ($(wc -c <"$WORK/journal.json") bytes), $RUNS rounds"
echo "ours: $(cat "$WORK/ours.out"); journal after the run: $(wc -c <"$WORK/ours.json") bytes"
report "vesk-organize apply" "$WORK/ours.times"
report "mv -n loop" "$WORK/peer.times"
ratios "$WORK/ours.times" "$WORK/peer.times"
echo "load: $(uptime)"
if ! cmp -s "$WORK/ours.tree" "$WORK/peer.tree"; then
  echo "MISMATCH: the two folders differ" >&2
  diff "$WORK/ours.tree" "$WORK/peer.tree" | head >&2
  exit 1
fi
