#!/usr/bin/env bash
# The real program's region capture on a private X server with a window
# manager: the menu shortcut starts it, a rectangle dragged over a window of
# known colours becomes a new record with that region's pixels; Escape
# instead leaves the library as it was.
set -uo pipefail
VESK="$1"
for tool in openbox xdotool convert xwud; do
  command -v "$tool" > /dev/null || { echo "$tool missing"; exit 77; }
done
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
LIBRARY="$XDG_DATA_HOME/Vesk/Captures"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits (at most 30 s) until `xdotool search` finds a visible window named $1.
wait_window() {
  for _ in $(seq 300); do xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0; sleep 0.1; done
  fail "no window \"$1\""; return 1
}
wait_gone() {
  for _ in $(seq 300); do xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0; sleep 0.1; done
  fail "window \"$1\" stays"; return 1
}
records() { [ -f "$LIBRARY/index.json" ] && grep -o '"id":' "$LIBRARY/index.json" | wc -l || echo 0; }
start_capture() {
  xdotool search --onlyvisible --name "$MAIN_TITLE" windowactivate --sync 2> /dev/null
  xdotool key --clearmodifiers ctrl+alt+s
  wait_window '^Vesk capture selection$'
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
openbox > "$T/wm.log" 2>&1 &

# A window of known colours: red on the left, blue on the right. Shown again
# if its viewer ends before its window is up (a busy server can refuse the
# viewer's first connection), at most three times.
convert -size 200x200 xc:'#ff0000' -size 200x200 xc:'#0000ff' +append xwd:"$T/colours.xwd" \
  || { echo "FAIL: no picture of colours"; exit 1; }
for _ in 1 2 3; do
  xwud -in "$T/colours.xwd" -noclick > /dev/null 2>> "$T/xwud.log" &
  viewer=$!
  for _ in $(seq 300); do
    xdotool search --onlyvisible --class xwud > /dev/null 2>&1 && break 2
    kill -0 "$viewer" 2> /dev/null || break
    sleep 0.1
  done
done
"$VESK" > "$T/vesk.log" 2>&1 &
MAIN_TITLE='^Pemmo$'
wait_window "$MAIN_TITLE"
colours=$(xdotool search --onlyvisible --class xwud | head -n1)
[ -n "$colours" ] || { echo "FAIL: no window of colours: $(cat "$T/xwud.log")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$colours")"

main_place() { xdotool search --onlyvisible --name "$MAIN_TITLE" getwindowgeometry --shell 2> /dev/null | grep -E '^[XY]='; }
# Placed by hand where the window manager would not put a new window.
xdotool search --onlyvisible --name "$MAIN_TITLE" windowmove --sync 150 120 2> /dev/null
before=$(main_place)

# Drag over 60 × 40 pixels of the red half.
start_capture
x0=$((X + 40)) y0=$((Y + 50))
xdotool mousemove "$x0" "$y0" mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((x0 + step * 15)) $((y0 + step * 10)); sleep 0.05; done
xdotool mouseup 1
wait_gone '^Vesk capture selection$'
for _ in $(seq 300); do [ "$(records)" -eq 1 ] && break; sleep 0.1; done
[ "$(records)" -eq 1 ] || fail "no record after the drag: $(cat "$LIBRARY/index.json" 2> /dev/null)"
id=$(grep -o '"id":"[0-9A-F-]*"' "$LIBRARY/index.json" | head -n1 | cut -d'"' -f4)
image="$LIBRARY/$id.png"
size=$(convert "$image" -format '%wx%h' info: 2> /dev/null)
[ "$size" = "60x40" ] || fail "record of $size"
colours_seen=$(convert "$image" -unique-colors txt: 2> /dev/null | grep -c '#FF0000')
unique=$(convert "$image" -format '%k' info: 2> /dev/null)
[ "$colours_seen" = 1 ] && [ "$unique" = 1 ] || fail "record's pixels are not the red region ($unique colours)"
ls "$XDG_RUNTIME_DIR/vesk-capture" | grep -q . && fail "a capture file stayed behind"
# The main window steps aside for the capture and comes back where it was.
wait_window "$MAIN_TITLE"
for _ in $(seq 50); do after=$(main_place); [ "$after" = "$before" ] && break; sleep 0.1; done
[ "$after" = "$before" ] || fail "the main window moved: $(echo $before) before, $(echo $after) after"

# Escape: the selection closes and the library stays as it was.
start_capture
xdotool key Escape
wait_gone '^Vesk capture selection$'
sleep 1
[ "$(records)" -eq 1 ] || fail "Escape changed the library"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
