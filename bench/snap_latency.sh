#!/usr/bin/env bash
# Window snapping's placement beside xdotool's, on a private Xvfb with
# openbox: ROUNDS placements each of one window on the left and right halves
# of the work area, ours from the trigger key's release to the window's
# ConfigureNotify at its target, xdotool (`windowsize` + `windowmove`, one
# process) from its start to the same. Prints both and the ratio ours over
# xdotool (target: 0.5 or less).
#   bash bench/snap_latency.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
ROUNDS="${1:-200}"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/deps.sh)"; exit 1; }
done
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target vesk-snap-latency >/dev/null

WORK="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x800x24 >"$WORK/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$WORK/display")"
# openbox keeps its files in the scratch folder; its start-up command marks
# the root window once it manages the screen.
HOME="$WORK" XDG_CONFIG_HOME="$WORK/.config" XDG_CACHE_HOME="$WORK/.cache" \
  openbox --sm-disable --startup "xprop -root -f VESK_BENCH_READY 32c -set VESK_BENCH_READY 1" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root VESK_BENCH_READY 2>/dev/null | grep -q "= 1" && break; sleep 0.1; done
echo "== window placement, $ROUNDS each, Xvfb $DISPLAY with openbox"
"$BUILD_DIR/bench/vesk-snap-latency" "$ROUNDS"
echo "load: $(uptime)"
