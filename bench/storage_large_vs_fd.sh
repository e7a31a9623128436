#!/usr/bin/env bash
# The large-file finder beside fd and find on one generated home without
# packages (so that all three list the same kind of item), warm cache:
#   vesk-storage large <home> N
#   fdfind --no-ignore -t f -S +Nb -E /Library -E /node_modules . <home>
#        (hidden entries are left out by fd itself: the same exclusions as ours)
#   fdfind -j4 ... the same with as many threads as our walk may take (the
#        I/O budget's default of 4 walks)
#   find <home> (hidden entries and the top-level Library, node_modules
#        pruned) -type f -size +(N-1)c
# Every payload file is N bytes, allocated and logical alike; ordinary files
# are far smaller, so the three lists must agree or the run fails. The three
# take turns for RUNS rounds, each timed as a whole process; prints the best
# wall and CPU time of each, its peak memory, and the ratios (below 1: ours
# is faster or smaller).
#   FILES=200000 RUNS=5 bash bench/storage_large_vs_fd.sh
# STORAGE=<binary> times another build of vesk-storage; BEFORE=<binary> times
# one more build beside it in every round (the one before a change, say).
# COLD=1 empties the system's file caches before every run (root only: it
# writes /proc/sys/vm/drop_caches, which slows everything else on the machine
# for a moment), so each walk reads the folders from the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
RUNS="${RUNS:-5}"
N=1048576
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool fdfind fd-find
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source bench/storage_rounds.sh
if [ -z "${STORAGE:-}" ]; then
  [ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
  cmake --build "$BUILD_DIR" -j2 --target vesk-gen-home vesk-storage >/dev/null
  STORAGE="$BUILD_DIR/bench/vesk-storage"
fi

H="$WORK/home"
"$BUILD_DIR/bench/vesk-gen-home" "$H" "$FILES" 1 "$N" >/dev/null
# No packages: the finder takes them whole, the peers would list their files.
drop_packages "$H"
# The planted large files are bigger than N: keep them out of the comparison.
find "$H" -type f -size +$((N))c -delete
entries=$(find "$H" | wc -l)

prune=( \( -name '.*' -o -path "$H/Library" -o -path "$H/node_modules" \) -prune -o )
fd_args=(--no-ignore -t f -S "+${N}b" -E /Library -E /node_modules . "$H")
find "$H" >/dev/null; fdfind "${fd_args[@]}" >/dev/null # warm the cache
cache=warm
cold() { :; }
if [ -n "${COLD:-}" ]; then
  cache=cold
  cold() { sync; echo 3 >/proc/sys/vm/drop_caches; }
fi

for ((r = 0; r < RUNS; r++)); do
  cold; timed ours "$WORK/ours.out" "$STORAGE" large "$H" "$N"
  [ -z "${BEFORE:-}" ] || { cold; timed before "$WORK/before.out" "$BEFORE" large "$H" "$N"; }
  cold; timed fd "$WORK/fd.out" fdfind "${fd_args[@]}"
  cold; timed fd-j4 "$WORK/fd4.out" fdfind -j4 "${fd_args[@]}"
  cold; timed find "$WORK/find.out" find "$H" -mindepth 1 "${prune[@]}" -type f -size +$((N - 1))c -print
done
sort "$WORK/ours.out" >"$WORK/ours"
sort "$WORK/fd.out" >"$WORK/fd"
sort "$WORK/find.out" >"$WORK/find"

echo "== large files (>= $N bytes) among $entries entries, $cache cache, $RUNS rounds: $(wc -l <"$WORK/ours") found"
report ours fd fd-j4 find ${BEFORE:+before}
echo "ratio ours/fd   wall $(ratio_of ours fd wall)  cpu $(ratio_of ours fd cpu)  memory $(ratio_of ours fd rss)"
echo "ratio ours/fd-j4 wall $(ratio_of ours fd-j4 wall)  cpu $(ratio_of ours fd-j4 cpu)  memory $(ratio_of ours fd-j4 rss)"
echo "ratio ours/find wall $(ratio_of ours find wall)  cpu $(ratio_of ours find cpu)  memory $(ratio_of ours find rss)"
[ -z "${BEFORE:-}" ] ||
  echo "ratio before/fd wall $(ratio_of before fd wall)  cpu $(ratio_of before fd cpu)  memory $(ratio_of before fd rss)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
fail=0
cmp -s "$WORK/ours" "$WORK/find" || { echo "MISMATCH with find"; diff "$WORK/ours" "$WORK/find" | head; fail=1; }
[ -z "${BEFORE:-}" ] || cmp -s "$WORK/ours" <(sort "$WORK/before.out") || { echo "MISMATCH with before"; fail=1; }
cmp -s "$WORK/ours" "$WORK/fd" || { echo "MISMATCH with fd"; diff "$WORK/ours" "$WORK/fd" | head; fail=1; }
exit $fail
