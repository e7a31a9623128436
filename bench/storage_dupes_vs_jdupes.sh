#!/usr/bin/env bash
# The duplicate finder beside jdupes -H and rmlint, warm cache, on a
# duplicate-heavy tree (bench/storage_dupes_tree.py: thousands of groups,
# look-alikes of equal size and equal first 64 KiB with another tail, hard
# links, a few large identical files, unique small files; nothing hidden):
#   vesk-storage dupes 1 <tree>
#   jdupes -q -r -H -A <tree>
#   rmlint -T df -o fdupes <tree>
# or, with TREE=home, on a generated home of FILES files (packages taken out)
# with a minimum of 1,000,000 bytes for all three.
# The three take turns for RUNS rounds, each timed as a whole process; prints
# the best wall and CPU time of each, its peak memory and the ratios (below 1:
# ours is faster or smaller). Group membership must be the same for all three
# or the run fails: a group is the set of its paths, and groups whose paths
# are all hard links of one file are no duplicates (jdupes -H lists them).
#   DUPE_GROUPS=3000 NOISE=20000 RUNS=3 bash bench/storage_dupes_vs_jdupes.sh
#   TREE=home FILES=800000 bash bench/storage_dupes_vs_jdupes.sh
# STORAGE=<binary> compares another build of vesk-storage.
set -euo pipefail
cd "$(dirname "$0")/.."
TREE="${TREE:-dupes}"
DUPE_GROUPS="${DUPE_GROUPS:-3000}"
NOISE="${NOISE:-20000}"
FILES="${FILES:-100000}"
PAYLOAD="${PAYLOAD:-1500000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool jdupes jdupes
need_tool rmlint rmlint
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source bench/storage_rounds.sh
if [ -z "${STORAGE:-}" ]; then
  [ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
  cmake --build "$BUILD_DIR" -j2 --target vesk-gen-home vesk-storage >/dev/null
  STORAGE="$BUILD_DIR/bench/vesk-storage"
fi

H="$WORK/tree"
if [ "$TREE" = home ]; then
  "$BUILD_DIR/bench/vesk-gen-home" "$H" "$FILES" 1 "$PAYLOAD" >/dev/null
  drop_packages "$H" # package contents are not searched by the finder
  MIN=1000000
  jd_args=(-q -r -H -A -X size+=:$MIN "$H")
  rm_args=(-T df -o fdupes --size "$MIN-1000000000000000" "$H")
  planted="generated home of $FILES files"
else
  planted=$(python3 bench/storage_dupes_tree.py "$H" "$DUPE_GROUPS" "$NOISE")
  MIN=1
  jd_args=(-q -r -H -A "$H")
  rm_args=(-T df -o fdupes "$H")
fi
candidates=$(find "$H" -type f -size +$((MIN - 1))c | wc -l)
jdupes "${jd_args[@]}" >/dev/null # warm the cache
# Our process's own footprint (libraries, start-up) with nothing to compare.
mkdir -p "$WORK/empty"
timed idle "$WORK/idle.out" "$STORAGE" dupes "$MIN" "$WORK/empty"

for ((r = 0; r < RUNS; r++)); do
  timed ours "$WORK/ours.out" "$STORAGE" dupes "$MIN" "$H"
  timed jdupes "$WORK/jdupes.out" jdupes "${jd_args[@]}"
  timed rmlint "$WORK/rmlint.out" rmlint "${rm_args[@]}"
done
python3 bench/storage_groups.py --tabs <"$WORK/ours.out" >"$WORK/ours"
python3 bench/storage_groups.py <"$WORK/jdupes.out" >"$WORK/jdupes"
python3 bench/storage_groups.py <"$WORK/rmlint.out" >"$WORK/rmlint"

echo "== duplicates (>= $MIN bytes) among $candidates files ($planted), warm cache, $RUNS rounds: $(wc -l <"$WORK/ours") groups"
echo "   raw group lines: ours $(wc -l <"$WORK/ours.out"), jdupes -H $(grep -c '^$' "$WORK/jdupes.out" || true), rmlint $(grep -c '^$' "$WORK/rmlint.out" || true)"
report ours jdupes rmlint
echo "ratio ours/jdupes wall $(ratio_of ours jdupes wall)  cpu $(ratio_of ours jdupes cpu)  memory $(ratio_of ours jdupes rss)"
echo "ratio ours/rmlint wall $(ratio_of ours rmlint wall)  cpu $(ratio_of ours rmlint cpu)  memory $(ratio_of ours rmlint rss)"
echo "ours idle (nothing to compare): max RSS $(awk -v k="$(best_of idle 4)" 'BEGIN { printf "%.1f", k / 1024 }') MiB;" \
  "above it: ours $(awk -v a="$(best_of ours 4)" -v i="$(best_of idle 4)" 'BEGIN { printf "%.1f", (a - i) / 1024 }') MiB"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
fail=0
cmp -s "$WORK/ours" "$WORK/jdupes" || { echo "MISMATCH with jdupes -H"; diff "$WORK/ours" "$WORK/jdupes" | cut -c1-300 | head; fail=1; }
cmp -s "$WORK/ours" "$WORK/rmlint" || { echo "MISMATCH with rmlint"; diff "$WORK/ours" "$WORK/rmlint" | cut -c1-300 | head; fail=1; }
exit $fail
