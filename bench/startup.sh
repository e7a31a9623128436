#!/usr/bin/env bash
# Start-up of the application beside a Qt Widgets program (Qt Linguist) under
# Xvfb, each with a fresh home.
#
# For ours: the time to the first frame (the log line the application prints
# when its first frame is on screen), the CPU time used up to then and its
# resident memory then. For both: the CPU time (user + system) and the
# resident memory 5 s after the start, read from /proc/<pid>. Prints the
# ratios (below 1: ours uses less) and the machine's load beside them: both
# programs run under the same load, so the ratios are what to compare.
#
#   RUNS=3 bash bench/startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${RUNS:-3}"
SETTLE="${SETTLE:-5}"
BUILD_DIR="${BUILD_DIR:-build}"
PEER="${PEER:-/usr/lib/qt6/bin/linguist}"

source bench/timing.sh
need_tool Xvfb xvfb
[ -x "$PEER" ] || need_tool "$PEER" linguist-qt6
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk >/dev/null
VESK="$BUILD_DIR/src/app/vesk"
[ -x "$VESK" ] || VESK="$(find "$BUILD_DIR" -type f -name vesk -perm -u+x | head -1)"

WORK="$(mktemp -d)"
DISPLAY_NUMBER=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 1

TICKS=$(getconf CLK_TCK)
# cpu_ms PID: user + system CPU time of the process so far.
cpu_ms() { awk -v t="$TICKS" '{ sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / t) }' "/proc/$1/stat"; }
# rss_mib PID: resident memory now.
rss_mib() { awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run_one NAME WAITS_FOR_FRAME COMMAND...: starts COMMAND with a fresh home; prints
# "first_frame_ms cpu_at_frame_ms rss_at_frame_mib cpu_5s_ms rss_5s_mib"
# (the first three are "-" for a program that prints no first-frame line).
run_one() {
  local name=$1 wants_frame_arg=$2; shift 2
  local home="$WORK/home-$name-$RANDOM"
  mkdir -p "$home"
  local log="$home/log"
  local start; start=$(now_ms)
  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" DISPLAY=":$DISPLAY_NUMBER" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$@" >"$log" 2>&1 &
  local pid=$!
  local frame="-" cpu_frame="-" rss_frame="-"
  # Until SETTLE seconds have passed and, for a program that announces its
  # first frame, until that line came (at most a minute: a loaded machine
  # can take longer than SETTLE to show the window).
  local wants_frame=$wants_frame_arg
  while kill -0 "$pid" 2>/dev/null; do
    local elapsed=$(($(now_ms) - start))
    if [ "$elapsed" -ge $((SETTLE * 1000)) ] && { [ "$wants_frame" = no ] || [ "$frame" != "-" ] || [ "$elapsed" -ge 60000 ]; }; then
      break
    fi
    if [ "$frame" = "-" ] && grep -q "first frame shown" "$log"; then
      cpu_frame=$(cpu_ms "$pid"); rss_frame=$(rss_mib "$pid")
      frame=$(sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p' "$log" | head -1)
    fi
    sleep 0.02
  done
  local cpu_settled="-" rss_settled="-"
  if kill -0 "$pid" 2>/dev/null; then
    cpu_settled=$(cpu_ms "$pid"); rss_settled=$(rss_mib "$pid")
    kill "$pid"; wait "$pid" 2>/dev/null || true
  else
    echo "$name exited early:" >&2; tail -5 "$log" >&2
  fi
  echo "$frame $cpu_frame $rss_frame $cpu_settled $rss_settled"
}

# median of the numbers on standard input
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : "-") }'; }

ours=(); peers=()
for ((r = 0; r < RUNS; r++)); do
  ours+=("$(run_one vesk yes "$VESK")")
  peers+=("$(run_one peer no "$PEER")")
done
col() { local i=$1; shift; for line in "$@"; do echo "$line" | awk -v i="$i" '{ print $i }'; done | median; }

frame=$(col 1 "${ours[@]}"); cpu_frame=$(col 2 "${ours[@]}"); rss_frame=$(col 3 "${ours[@]}")
cpu5=$(col 4 "${ours[@]}"); rss5=$(col 5 "${ours[@]}")
peer_cpu5=$(col 4 "${peers[@]}"); peer_rss5=$(col 5 "${peers[@]}")
echo "== start-up under Xvfb, median of $RUNS runs, fresh home"
echo "vesk  first frame ${frame} ms   CPU then ${cpu_frame} ms   RSS then ${rss_frame} MiB"
echo "vesk  after ${SETTLE} s (or at the first frame, when later): CPU ${cpu5} ms   RSS ${rss5} MiB"
echo "peer  after ${SETTLE} s: CPU ${peer_cpu5} ms   RSS ${peer_rss5} MiB   ($(basename "$PEER"))"
echo "ratio CPU ours/peer $(ratio "$cpu5" "$peer_cpu5")"
echo "ratio RSS ours/peer $(ratio "$rss5" "$peer_rss5")"
echo "load: $(uptime)"
