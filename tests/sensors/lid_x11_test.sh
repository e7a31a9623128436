#!/usr/bin/env bash
# The lid depth renderer, overlay and preview on a private X server (llvmpipe):
# runs the sensors' test program's X11 tests there.
set -uo pipefail
TESTS="$1"
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"
"$TESTS" --gtest_filter='LidDepthRendererTest.*:LidOverlayX11Test.*'
