#!/usr/bin/env bash
# The live sampler beside top and btop for the same time: ours samples all
# seven figures every 2 s as while the monitor page is watched; `top -b -d 2`
# and btop (update_ms 2000, under a pseudo-terminal from script(1)) refresh
# every 2 s too. Each line is the CPU time (user + system) the process used;
# the ratio is ours over the lighter peer (target: 0.25 or less).
#
#   SECONDS_RUN=60 bash bench/monitor_vs_top.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUN="${SECONDS_RUN:-60}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-monitor-sampler >/dev/null
SAMPLER="$BUILD_DIR/bench/vesk-monitor-sampler"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# cpu_ms CMD...: the CPU time in milliseconds of CMD and its children.
cpu_ms() {
  /usr/bin/env time -f '%U %S' -o "$WORK/time" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%d", ($1 + $2) * 1000 }' "$WORK/time"
}
need_tool /usr/bin/time time

ours=$("$SAMPLER" --seconds "$RUN")
echo "ours: ${ours} ms CPU over ${RUN} s"
"$SAMPLER" --once

top_ms=$(cpu_ms timeout "$RUN" top -b -d 2)
echo "top -b -d 2: ${top_ms} ms CPU"
lighter=$top_ms

if command -v btop >/dev/null; then
  mkdir -p "$WORK/config/btop"
  echo "update_ms = 2000" >"$WORK/config/btop/btop.conf"
  btop_ms=$(XDG_CONFIG_HOME="$WORK/config" cpu_ms timeout "$RUN" script -qfec "btop" /dev/null)
  echo "btop: ${btop_ms} ms CPU"
  [ "$btop_ms" -lt "$lighter" ] && lighter=$btop_ms
else
  echo "btop: not installed (apt-get install btop), compared with top only"
fi
[ "$lighter" -gt 0 ] || lighter=1
echo "ratio ours / lighter peer: $(ratio "$ours" "$lighter")"
