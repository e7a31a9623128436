#!/usr/bin/env bash
# The real program's notch on a private X server with a window manager: two
# notch windows at the top centre; resting on the hot zone opens the panel and
# moving away closes it; a file dragged from another program onto the hot
# zone lands on the shelf; Escape closes the panel the pointer is over; on
# the home page a click on the pomodoro button starts a session and a second
# click (the button reads "Stop" then) ends it.
set -uo pipefail
VESK="$1"
SOURCE="$2"
command -v openbox > /dev/null && command -v xdotool > /dev/null || { echo "openbox or xdotool missing"; exit 77; }
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="vesk.notch.info=true" VESK_SHELF_DIAGNOSTICS=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Vesk" && chmod 700 "$XDG_RUNTIME_DIR"
# The home page's quick actions: the pomodoro alone, across the row.
echo '{"notchActions":{"string":"pomodoro"}}' > "$XDG_CONFIG_HOME/Vesk/defaults.json"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits (at most 30 s) until the file shows the line.
wait_for() {
  for _ in $(seq 300); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"; cat "$1"; return 1
}
# Waits (at most 30 s) until the line occurs the given number of times.
wait_count() {
  for _ in $(seq 300); do [ "$(grep -cF "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0; sleep 0.1; done
  fail "\"$2\" not $3 times in $1"; cat "$1"; return 1
}

# Clicks at X Y until the file shows the line (the panel's content takes
# clicks only once it has faded in, later on a busy machine): at most five
# clicks, each given 5 s.
click_until() {
  for _ in 1 2 3 4 5; do
    xdotool mousemove "$2" "$3" click 1
    for _ in $(seq 50); do grep -qF "$4" "$1" 2>/dev/null && return 0; sleep 0.1; done
  done
  fail "no \"$4\" after clicks at $2,$3"; cat "$1"; return 1
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
openbox > "$T/wm.log" 2>&1 &

"$VESK" > "$T/vesk.log" 2>&1 &
for _ in $(seq 300); do [ "$(xdotool search --name '^Vesk notch' 2>/dev/null | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(xdotool search --name '^Vesk notch' | wc -l)" -eq 2 ] || fail "not two notch windows"
hot=$(xdotool search --name '^Vesk notch hot zone$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$hot")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "422,0,180,2" ] || fail "hot zone at $X,$Y ${WIDTH}x$HEIGHT"

# Nothing composites on this server: the closed panel, showing nothing, is
# not mapped at all (its frame would paint black); the open one is.
panel_mapped() { [ -n "$(xdotool search --onlyvisible --name '^Vesk notch$' 2>/dev/null)" ]; }
wait_mapped() {
  for _ in $(seq 100); do
    if panel_mapped; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.1
  done
  fail "the panel's window is not ${2}"
}
panel_mapped && fail "the closed panel's window is mapped"

# Rest on the hot zone until the panel opens, then leave it.
xdotool mousemove 500 1
sleep 0.05
xdotool mousemove 512 1
wait_count "$T/vesk.log" "panel opened" 1
wait_mapped yes "mapped while open"
xdotool mousemove 100 700
wait_count "$T/vesk.log" "panel closed" 1
wait_mapped no "unmapped once closed"

# Drag a file from another program onto the hot zone and drop it there.
touch "$T/dropped.txt"
"$SOURCE" "$T/dropped.txt" > "$T/source.log" 2>&1 &
wait_for "$T/source.log" "ready"
xdotool mousemove 200 575 mousedown 1
for y in 560 500 400 300 200 100 50 10 1; do xdotool mousemove 512 "$y"; sleep 0.05; done
wait_for "$T/vesk.log" "[FileShelf] auto-open"
# Released only once the hot zone has taken the drag: before that the source
# has no target to drop on.
xdotool mousemove 513 1
wait_for "$T/vesk.log" "[FileShelf] drag accepted"
xdotool mouseup 1
wait_for "$T/vesk.log" "[FileShelf] stored added=1 total=1 rejected=0"
# The source's drag is over (it holds the pointer and the keyboard until
# then; on a busy machine that is later than the store).
wait_for "$T/source.log" "drag ended"

# The panel stays open under the pointer; Escape, seen from the root window,
# closes it although the panel never has the focus.
xdotool mousemove 512 100
xdotool key Escape
wait_count "$T/vesk.log" "panel closed" 2

# Open it again, pick the home tab, and click the pomodoro button twice. With
# a 24-high strip the panel's view (600 wide, centred) has its tabs at y 11
# and the home page's action row centred at y 186.
xdotool mousemove 500 1
sleep 0.05
xdotool mousemove 512 1
wait_count "$T/vesk.log" "panel opened" 3
click_until "$T/vesk.log" 268 11 'page "home"'
click_until "$T/vesk.log" 512 186 'focus session started "pomodoro" 25'
# The button reads "Stop" now.
click_until "$T/vesk.log" 512 186 "focus session stopped"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
