#!/usr/bin/env bash
# The large-file finder beside find and fd on one generated home without
# packages (so that all three list the same kind of item):
#   vesk-storage large <home> N
#   find <home> (hidden entries and the top-level Library, .Trash,
#        node_modules, .git pruned) -type f -size +(N-1)c
#   fdfind --no-ignore -t f -S +Nb . <home>   (fd walks the pruned folders too;
#        its list is compared after dropping them)
# Every payload file is N bytes, allocated and logical alike; ordinary files
# are far smaller, so the three lists must agree or the run fails. Prints the
# best wall time of RUNS runs of each and the ratios (below 1: ours is faster).
#   FILES=200000 RUNS=5 bash bench/storage_large_vs_fd.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-200000}"
RUNS="${RUNS:-5}"
N=1048576
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool fdfind fd-find
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-gen-home vesk-storage >/dev/null
STORAGE="$BUILD_DIR/bench/vesk-storage"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
H="$WORK/home"
"$BUILD_DIR/bench/vesk-gen-home" "$H" "$FILES" 1 "$N" >/dev/null
# No packages: the finder takes them whole, the peers would list their files.
drop_packages "$H"
# The planted large files are bigger than N: keep them out of the comparison.
find "$H" -type f -size +$((N))c -delete
OUT="$WORK/out"

prune=( \( -name '.*' -o -path "$H/Library" -o -path "$H/node_modules" \) -prune -o )
run_find() { find "$H" -mindepth 1 "${prune[@]}" -type f -size +$((N - 1))c -print; }
run_fd() { fdfind --no-ignore -t f -S "+${N}b" . "$H"; }
run_find >/dev/null; run_fd >/dev/null # warm the cache

t_ours=$(best "$STORAGE" large "$H" "$N"); sort "$OUT" >"$WORK/ours"
t_find=$(best run_find); sort "$OUT" >"$WORK/find"
t_fd=$(best run_fd); grep -v -e "^$H/Library/" -e "^$H/node_modules/" "$OUT" | sort >"$WORK/fd"
echo "== large files (>= $N bytes) in a generated home: $(wc -l <"$WORK/ours") found"
echo "vesk-storage large $(ms "$t_ours")"
echo "find -size +Nc     $(ms "$t_find")"
echo "fdfind -S          $(ms "$t_fd")"
echo "ratio ours/find $(ratio "$t_ours" "$t_find")"
echo "ratio ours/fd   $(ratio "$t_ours" "$t_fd")"
fail=0
cmp -s "$WORK/ours" "$WORK/find" || { echo "MISMATCH with find"; diff "$WORK/ours" "$WORK/find" | head; fail=1; }
cmp -s "$WORK/ours" "$WORK/fd" || { echo "MISMATCH with fd"; diff "$WORK/ours" "$WORK/fd" | head; fail=1; }
exit $fail
