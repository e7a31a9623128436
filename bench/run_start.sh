#!/usr/bin/env bash
# How long `scripts/run.sh` takes, with nothing to build, from the command to
# the window's first frame: the build check (packages, configure, an empty
# build) plus the application's own start. Runs under Xvfb with a fresh home
# each time and prints the median and the best of RUNS starts, and the part
# the application itself reports (its "first frame shown" line).
#   RUNS=5 bash bench/run_start.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${RUNS:-5}"
BUILD_DIR="${BUILD_DIR:-build}"
export BUILD_DIR

source bench/timing.sh
need_tool Xvfb xvfb
# The first call may build; the measured ones find nothing to do.
bash scripts/build.sh vesk >/dev/null

WORK="$(mktemp -d)"
DISPLAY_NUMBER=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : "-") }'; }

totals=(); own=()
for ((r = 0; r < RUNS; r++)); do
  home="$WORK/home-$r"
  mkdir -p "$home"
  log="$home/log"
  start=$(now_ms)
  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" DISPLAY=":$DISPLAY_NUMBER" \
    LANG=C.UTF-8 BUILD_DIR="$BUILD_DIR" bash scripts/run.sh >"$log" 2>&1 &
  pid=$!
  total="-"
  while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - start)) -lt 60000 ]; do
    if grep -q "first frame shown" "$log"; then
      total=$(($(now_ms) - start))
      break
    fi
    sleep 0.01
  done
  frame=$(sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p' "$log" | head -1)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$total" = "-" ] && { echo "run $r: no first frame within a minute:" >&2; tail -5 "$log" >&2; continue; }
  totals+=("$total"); own+=("${frame:-0}")
done
[ "${#totals[@]}" -gt 0 ] || exit 1
echo "== scripts/run.sh with nothing to build, to the first frame, $RUNS runs under Xvfb, fresh home"
echo "median $(printf '%s\n' "${totals[@]}" | median) ms   best $(printf '%s\n' "${totals[@]}" | sort -n | head -1) ms"
echo "of which the application itself (median): $(printf '%s\n' "${own[@]}" | median) ms"
echo "load: $(uptime)"
