#!/usr/bin/env bash
# The panel's views on a private X server with a window manager (Xvfb and
# openbox): the notch test program runs its desktop tests there alone, with a
# small program of its own as the target of the shelf's drags.
set -uo pipefail
TESTS="$1"
TARGET="$2"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
export XDG_RUNTIME_DIR="$T/run" HOME="$T/home"
export XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share" XDG_CACHE_HOME="$T/home/.cache"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
openbox --sm-disable >"$T/openbox.log" 2>&1 &

# The tests wait for the window manager themselves.
QT_QPA_PLATFORM=xcb VESK_NOTCH_DESKTOP=1 VESK_FILE_DROP_TARGET="$TARGET" "$TESTS" --gtest_filter='NotchOnADesktop.*'
