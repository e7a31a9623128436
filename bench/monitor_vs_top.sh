#!/usr/bin/env bash
# The live sampler beside top and btop over the same seconds: ours samples all
# seven figures every 2 s as while the monitor page is watched; `top -b -d 2`
# and btop (update_ms 2000, under a pseudo-terminal from script(1)) refresh
# every 2 s too. The three run at the same time, so the machine's load falls
# on them alike, each timed as a whole process to the microsecond (for the
# peers with their helpers: timeout, and script's relaying of btop's screen).
# Prints wall time, CPU time (user + system) and peak memory of each; the
# ratio is ours over the lighter peer's CPU time (target: 0.25 or less).
#
#   SECONDS_RUN=60 bash bench/monitor_vs_top.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUN="${SECONDS_RUN:-60}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool /usr/bin/time time
need_tool btop btop
need_tool perf linux-perf
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-monitor-sampler >/dev/null
SAMPLER="$BUILD_DIR/bench/vesk-monitor-sampler"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config/btop"
echo "update_ms = 2000" >"$WORK/config/btop/btop.conf"

"$SAMPLER" --once
# usage NAME CMD...: runs CMD and prints "NAME wall_s cpu_ms maxrss_mib":
# the processor time of its whole process tree to the microsecond (perf's
# task clock, which follows every child; GNU time rounds to hundredths of a
# second, as much as ours uses in a minute) and the peak memory of its
# largest process.
usage() {
  local name=$1 start end
  shift
  start=$(date +%s%N)
  perf stat -x, -e task-clock -o "$WORK/$name.perf" -- /usr/bin/time -f %M -o "$WORK/$name.rss" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -F, -v n="$name" -v w="$(((end - start) / 1000000))" -v r="$(tail -1 "$WORK/$name.rss")" \
    '$3 == "task-clock" { printf "%s %.2f %.1f %.1f\n", n, w / 1000, $1, r / 1024 }' "$WORK/$name.perf"
}
usage ours "$SAMPLER" --seconds "$RUN" >"$WORK/ours" &
usage top timeout "$RUN" top -b -d 2 >"$WORK/top" &
XDG_CONFIG_HOME="$WORK/config" TERM=xterm-256color \
  usage btop timeout "$RUN" script -qfec "stty cols 160 rows 50; btop" /dev/null >"$WORK/btop" &
wait

echo "== over the same ${RUN} s: wall s, CPU ms, peak memory MiB"
# btop's own memory is not seen: script does not wait for it as time sees.
cat "$WORK/ours" "$WORK/top" "$WORK/btop" | awk '{ printf "%-6s wall %6.2f s   CPU %8.1f ms   max RSS %s\n", $1, $2, $3,
  $1 == "btop" ? "(not seen)" : sprintf("%6.1f MiB", $4) }'
awk '{ cpu[$1] = $3 } END {
  lighter = (cpu["btop"] > 0 && cpu["btop"] < cpu["top"]) ? "btop" : "top"
  printf "ratio CPU ours / lighter peer (%s): %.3g\n", lighter, cpu["ours"] / (cpu[lighter] > 0 ? cpu[lighter] : 0.001) }' \
  "$WORK/ours" "$WORK/top" "$WORK/btop"
echo "load: $(uptime)"
