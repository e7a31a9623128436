#!/usr/bin/env bash
# The lid depth picture work (padding, GPU pyramid, one draw) beside OpenCV's
# buildPyramid on the same 3504 x 2444 picture, on a private X server
# (llvmpipe). Usage: bench/lid_pyramid_vs_opencv.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
bash scripts/build.sh vesk-lid-pyramid > /dev/null
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$T"' EXIT
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$T/display")" QT_QPA_PLATFORM=xcb "$BUILD_DIR/bench/vesk-lid-pyramid" "${1:-5}"
