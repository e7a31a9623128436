#!/usr/bin/env bash
# One reading of the process table beside `ps -eo pid,uid,pcpu,rss,comm`, with
# about 1,000 extra idle processes running, timed by hyperfine. The ratio is
# ours over ps (target: 1.0 or less). ps's pcpu is a lifetime average; ours
# measures shares between two such readings, so one reading is what compares.
#
#   PROCESSES=1000 bash bench/sampler_vs_ps.sh
set -euo pipefail
cd "$(dirname "$0")/.."
COUNT="${PROCESSES:-1000}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool hyperfine hyperfine
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-process-table >/dev/null
OURS="$BUILD_DIR/bench/vesk-process-table"

WORK="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
for ((i = 0; i < COUNT; i++)); do
  sleep 600 &
  pids+=($!)
done
echo "processes: $(ls -d /proc/[0-9]* | wc -l)"

hyperfine -N --warmup 3 --runs 30 --export-json "$WORK/times.json" \
  "$OURS" "ps -eo pid,uid,pcpu,rss,comm" >/dev/null
read -r ours peer < <(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(r[0]["mean"] * 1e6, r[1]["mean"] * 1e6)' "$WORK/times.json")
echo "ours: $(ms "$ours")"
echo "ps -eo pid,uid,pcpu,rss,comm: $(ms "$peer")"
echo "ratio ours / ps: $(ratio "$ours" "$peer")"
