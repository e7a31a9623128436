#!/usr/bin/env bash
# The head guard on a private X server split into two monitors: a replayed
# head turn shows one cover per monitor, clicks still reach the window below,
# a monitor added meanwhile gets its cover at once, and every cover goes
# when the head turns back.
set -uo pipefail
PROBE="$1"
for tool in Xvfb xdotool xrandr; do command -v "$tool" > /dev/null || { echo "$tool missing"; exit 77; }; done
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
# Waits (at most 10 s) until that many covers are mapped.
wait_covers() {
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '^Vesk head guard$' 2> /dev/null | wc -l)" -eq "$1" ] && return 0
    sleep 0.1
  done
  fail "not $1 covers mapped"; return 1
}

# One screen of 1600 × 600 split into two monitors side by side (-noreset:
# the monitors stay when xrandr disconnects).
Xvfb -noreset -displayfd 3 -nolisten tcp -screen 0 1600x600x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
xrandr --setmonitor LEFT 800/211x600/158+0+0 screen > /dev/null
xrandr --setmonitor RIGHT 800/211x600/158+800+0 none
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || { echo "FAIL: $(xrandr --listmonitors)"; exit 1; }

# Facing forward for 2 s (the guard calibrates itself), turned 40° for 10 s,
# then forward again for 3 s; ten samples a second.
awk 'BEGIN {
  for (i = 0; i <= 150; i++) {
    t = i / 10; yaw = (t >= 2 && t < 12) ? 40 : 0; h = -yaw / 2 * 3.14159265 / 180;
    printf "{\"t\": %.2f, \"quaternion\": [%.6f, 0, %.6f, 0], \"side\": \"left\"}\n", t, cos(h), sin(h)
  }
}' > "$T/turn.jsonl"

"$PROBE" "$T/turn.jsonl" > "$T/probe.log" 2>&1 &
wait_for "$T/probe.log" "screens 2"
wait_for "$T/probe.log" "covers 2" || exit 1
grep -qx 'cover 0,0 800x600 on LEFT opacity .*' "$T/probe.log" || fail "no cover on the left monitor"
grep -qx 'cover 800,0 800x600 on RIGHT opacity .*' "$T/probe.log" || fail "no cover on the right monitor"
wait_covers 2

# The covers let the click through to the window below them.
xdotool mousemove --screen 0 300 250 click 1
wait_for "$T/probe.log" "below pressed 200,150"

# The right monitor split in two while the covers show: covers for all
# three, at once opaque.
xrandr --delmonitor RIGHT
xrandr --setmonitor RIGHT 400/105x600/158+800+0 none
xrandr --setmonitor THIRD 400/105x600/158+1200+0 none
wait_for "$T/probe.log" "cover 1200,0 400x600 on THIRD opacity 1"
grep -q "^covers 3$" "$T/probe.log" || fail "not three covers for three monitors"
wait_covers 3

wait_for "$T/probe.log" "covers hidden"
wait_covers 0

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
