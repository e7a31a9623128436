#!/usr/bin/env bash
# The desktop widgets on a private X server with a window manager (Xvfb and
# openbox): the widget test program runs its desktop test there alone.
set -uo pipefail
TESTS="$1"
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$T"' EXIT
export XDG_RUNTIME_DIR="$T/run" HOME="$T/home"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
command -v openbox >/dev/null || { echo "FAIL: openbox is not installed"; exit 1; }
openbox --sm-disable >"$T/openbox.log" 2>&1 &

# The test waits for the window manager itself.
QT_QPA_PLATFORM=xcb VESK_WIDGETS_DESKTOP=1 "$TESTS" --gtest_filter='WidgetsOnADesktop.*'
