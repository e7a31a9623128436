#!/usr/bin/env bash
# The similar-photo search beside findimagedupes on one generated folder of
# 1,500 pictures: 300 scenes, each as an original, a re-encoded, a halved and a
# brightened copy, plus 300 single scenes (JPEG and PNG):
#   vesk-similar search <dir>        (the default strictness)
#   findimagedupes -R <dir>          (no fingerprint database; its C part
#                                    compiled by a first run beforehand)
# Ours must give the planted groups (sorted path sets) or the run fails.
# findimagedupes is compared with them too, and what it agrees on is printed
# (planted groups found exactly, groups joining several scenes, scenes split):
# it is a fuzzy matcher with its own 64-bit fingerprints, threshold and
# transitive grouping, and on these pictures it joins some distinct noisy
# scenes and splits some brightened copies, so its result is reported, not
# required. Its raw output is kept beside the run's other files
# (KEEP=<dir> copies them there). Ours and findimagedupes take turns for RUNS
# rounds, each timed as a whole process; prints the median wall time, CPU
# time and peak memory of both and their ratios (below 1: ours uses less).
#   SCENES=300 RUNS=1 bash bench/similar_vs_findimagedupes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
SCENES="${SCENES:-300}"
RUNS="${RUNS:-1}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
source bench/rounds.sh
need_tool findimagedupes findimagedupes
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-similar >/dev/null
SIMILAR="$BUILD_DIR/bench/vesk-similar"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
P="$WORK/photos"
QT_QPA_PLATFORM=offscreen "$SIMILAR" generate "$P" "$SCENES" >"$WORK/planted"

# findimagedupes prints one group per line, paths separated by spaces (the
# generated names hold none); its groups are what its pairwise matches join
# transitively. Each line's paths are put in order with an insertion sort in
# plain awk (mawk has no asort), compared as strings.
sorted_groups() {
  LC_ALL=C awk '{
    n = split($0, a, " ")
    for (i = 2; i <= n; i++) { v = a[i]; j = i - 1; while (j > 0 && a[j] "" > v "") { a[j + 1] = a[j]; j-- } a[j + 1] = v }
    s = a[1]; for (i = 2; i <= n; i++) s = s "\t" a[i]; print s
  }' "$1" | LC_ALL=C sort
}
# findimagedupes compiles its C part on its first run on a machine: that run
# is made on two pictures before the rounds, so the timed runs compare the
# searches themselves (still without a fingerprint database).
mkdir -p "$WORK/warm"
cp "$(find "$P" -type f -name '*.jpg' | head -1)" "$WORK/warm/a.jpg"
cp "$WORK/warm/a.jpg" "$WORK/warm/b.jpg"
findimagedupes -q -R "$WORK/warm" >/dev/null 2>&1 || true
for ((r = 0; r < RUNS; r++)); do
  timed "$WORK/ours.times" "$WORK/ours" env QT_QPA_PLATFORM=offscreen "$SIMILAR" search "$P"
  timed "$WORK/peer.times" "$WORK/peer.raw" findimagedupes -q -R "$P"
done
sorted_groups "$WORK/peer.raw" >"$WORK/peer"
echo "== similar photos in $(find "$P" -type f | wc -l) generated pictures: $(wc -l <"$WORK/planted") planted groups, $RUNS rounds"
report "vesk-similar search" "$WORK/ours.times"
report "findimagedupes -R" "$WORK/peer.times"
ratios "$WORK/ours.times" "$WORK/peer.times"
echo "load: $(uptime)"
fail=0
echo "ours:           $(python3 bench/similar_groups.py "$WORK/planted" "$WORK/ours" || true)"
echo "findimagedupes: $(python3 bench/similar_groups.py "$WORK/planted" "$WORK/peer" || true)"
cmp -s "$WORK/ours" "$WORK/planted" || { echo "MISMATCH: ours"; diff "$WORK/ours" "$WORK/planted" | cut -c1-300 | head; fail=1; }
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$WORK/planted" "$WORK/ours" "$WORK/peer" "$WORK/peer.raw" "$KEEP/"; fi
exit $fail
