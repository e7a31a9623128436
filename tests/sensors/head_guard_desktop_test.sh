#!/usr/bin/env bash
# The head guard on a private X server with two screens: a replayed head
# turn shows one cover per screen, clicks still reach the window below, and
# both covers go when the head turns back.
set -uo pipefail
PROBE="$1"
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits (at most 30 s) until the file shows the line.
wait_for() {
  for _ in $(seq 300); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"; cat "$1"; return 1
}

# Two screens side by side.
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 -screen 1 800x600x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"

# Facing forward for 2 s (the guard calibrates itself), turned 40° for 8 s,
# then forward again for 3 s; ten samples a second.
awk 'BEGIN {
  for (i = 0; i <= 130; i++) {
    t = i / 10; yaw = (t >= 2 && t < 10) ? 40 : 0; h = -yaw / 2 * 3.14159265 / 180;
    printf "{\"t\": %.2f, \"quaternion\": [%.6f, 0, %.6f, 0], \"side\": \"left\"}\n", t, cos(h), sin(h)
  }
}' > "$T/turn.jsonl"

"$PROBE" "$T/turn.jsonl" > "$T/probe.log" 2>&1 &
wait_for "$T/probe.log" "screens 2"
wait_for "$T/probe.log" "covers 2" || exit 1
[ "$(grep -c '^cover 0,0 800x600 on ' "$T/probe.log")" -eq 2 ] || fail "covers not one per screen: $(cat "$T/probe.log")"
for screen in 0 1; do
  xdotool search --screen "$screen" --onlyvisible --name '^Vesk head guard$' > "$T/covers$screen" 2>/dev/null
  [ "$(wc -l < "$T/covers$screen")" -eq 1 ] || fail "no cover mapped on screen $screen"
done

# The covers let the click through to the window below them.
xdotool mousemove --screen 0 300 250 click 1
wait_for "$T/probe.log" "below pressed 200,150"

wait_for "$T/probe.log" "covers hidden"
sleep 0.5
for screen in 0 1; do
  [ -z "$(xdotool search --screen "$screen" --onlyvisible --name '^Vesk head guard$' 2>/dev/null)" ] \
    || fail "a cover is still mapped on screen $screen"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
