#!/usr/bin/env bash
# One reading of the process table beside `ps -eo pid,uid,pcpu,rss,comm`, with
# about 1,000 extra idle processes running, timed by hyperfine in ROUNDS
# rounds that take turns (10 runs of ours, then 10 of ps, and again), so that
# a change of load falls on both. Prints the median wall time and the mean CPU
# time (user + system) per reading, the peak memory of one reading of each,
# and the ratios ours over ps (target: 1.0 or less). ps's pcpu is a lifetime
# average; ours measures shares between two such readings, so one reading is
# what compares.
#
#   PROCESSES=1000 ROUNDS=5 bash bench/sampler_vs_ps.sh
set -euo pipefail
cd "$(dirname "$0")/.."
COUNT="${PROCESSES:-1000}"
ROUNDS="${ROUNDS:-5}"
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

PS=(ps -eo pid,uid,pcpu,rss,comm)
for ((r = 0; r < ROUNDS; r++)); do
  hyperfine -N --warmup 2 --runs 10 --export-json "$WORK/round$r.json" "$OURS" "${PS[*]}" >/dev/null
done
/usr/bin/time -f %M -o "$WORK/ours.rss" "$OURS" >/dev/null
/usr/bin/time -f %M -o "$WORK/ps.rss" "${PS[@]}" >/dev/null
python3 - "$WORK" "$ROUNDS" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
wall, cpu = {0: [], 1: []}, {0: [], 1: []}
for r in range(rounds):
    for i, result in enumerate(json.load(open(f"{work}/round{r}.json"))["results"]):
        wall[i] += result["times"]
        cpu[i].append(result["user"] + result["system"])
rss = [int(open(f"{work}/{n}.rss").read().split()[-1]) / 1024 for n in ("ours", "ps")]
names = ["vesk-process-table", "ps -eo pid,uid,pcpu,rss,comm"]
for i in (0, 1):
    print(f"{names[i]:30} wall {statistics.median(wall[i]) * 1e3:7.2f} ms   CPU {statistics.mean(cpu[i]) * 1e3:7.2f} ms"
          f"   max RSS {rss[i]:5.1f} MiB   ({len(wall[i])} runs)")
print(f"ratio ours/ps  wall {statistics.median(wall[0]) / statistics.median(wall[1]):.3g}"
      f"   CPU {statistics.mean(cpu[0]) / statistics.mean(cpu[1]):.3g}   max RSS {rss[0] / rss[1]:.3g}")
PY
echo "load: $(uptime)"
