#!/usr/bin/env bash
# The duplicate finder beside jdupes and rmlint on one generated home with its
# planted duplicate groups and payload files (no hard links; the minimum size
# is 1,000,000 bytes for all three, hidden files left out by all three):
#   vesk-storage dupes 1000000 <home>
#   jdupes -r -A -X size+=:1000000 <home>
#   rmlint -T df -o fdupes --size 1000000-<huge> <home>
# The groups (sorted path sets) must be the same or the run fails. Prints the
# best wall time of RUNS runs of each (warm cache) and the ratios (below 1:
# ours is faster).
#   FILES=100000 RUNS=3 bash bench/storage_dupes_vs_jdupes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-100000}"
RUNS="${RUNS:-3}"
PAYLOAD="${PAYLOAD:-1500000}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool jdupes jdupes
need_tool rmlint rmlint
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-gen-home vesk-storage >/dev/null
STORAGE="$BUILD_DIR/bench/vesk-storage"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
H="$WORK/home"
"$BUILD_DIR/bench/vesk-gen-home" "$H" "$FILES" 1 "$PAYLOAD" >/dev/null
# Package contents are not searched by the finder: take packages out.
drop_packages "$H"
OUT="$WORK/out"

# fdupes-style output (groups separated by blank lines) as sorted group lines.
groups() {
  awk 'BEGIN { g = 1 } /^$/ { g++; next } { print g "\t" $0 }' | sort -t $'\t' -k1,1n -k2 |
    awk -F '\t' '$1 != g { if (s != "") print s; s = $2; g = $1; next } { s = s "\t" $2 } END { if (s != "") print s }' | sort
}
run_jdupes() { jdupes -q -r -A -X size+=:1000000 "$H"; }
run_rmlint() { rmlint -T df -o fdupes --size 1000000-1000000000000000 "$H"; }
run_jdupes >/dev/null # warm the cache

t_ours=$(best "$STORAGE" dupes 1000000 "$H"); cp "$OUT" "$WORK/ours"
t_jd=$(best run_jdupes); groups <"$OUT" >"$WORK/jdupes"
t_rm=$(best run_rmlint); groups <"$OUT" >"$WORK/rmlint"
echo "== duplicates (>= 1,000,000 bytes) in a generated home: $(wc -l <"$WORK/ours") groups"
echo "vesk-storage dupes $(ms "$t_ours")"
echo "jdupes -r          $(ms "$t_jd")"
echo "rmlint             $(ms "$t_rm")"
echo "ratio ours/jdupes $(ratio "$t_ours" "$t_jd")"
echo "ratio ours/rmlint $(ratio "$t_ours" "$t_rm")"
fail=0
cmp -s "$WORK/ours" "$WORK/jdupes" || { echo "MISMATCH with jdupes"; diff "$WORK/ours" "$WORK/jdupes" | cut -c1-300 | head; fail=1; }
cmp -s "$WORK/ours" "$WORK/rmlint" || { echo "MISMATCH with rmlint"; diff "$WORK/ours" "$WORK/rmlint" | cut -c1-300 | head; fail=1; }
exit $fail
