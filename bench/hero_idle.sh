#!/usr/bin/env bash
# What the Overview's mascot costs while nobody touches it: the processor time
# of a window holding only the hero over 60 s under Xvfb, shown (below 1 % of
# one core) and hidden (nothing scheduled, so next to nothing).
#   bash bench/hero_idle.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
SECONDS_EACH="${1:-60}"
DISPLAY_NUMBER="${DISPLAY_NUMBER:-97}"
command -v Xvfb >/dev/null || { echo "Xvfb is missing (package xvfb)"; exit 1; }
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target vesk-hero-idle >/dev/null

Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb
echo "== the hero alone in a window, $SECONDS_EACH s each, under Xvfb"
"$BUILD_DIR/bench/vesk-hero-idle" shown "$SECONDS_EACH"
"$BUILD_DIR/bench/vesk-hero-idle" hidden "$SECONDS_EACH"
