#!/usr/bin/env bash
# The longest time the GUI thread is held while each page loads and during
# the space map's and the large-files page's main actions, with the 50 ms
# limit enforced, and how long opening the main window took (the program's
# start, told but not held to the limit). Run it on an idle machine.
#   bash bench/page_stalls.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target VeskTests_app >/dev/null
QT_QPA_PLATFORM=offscreen VESK_ENFORCE_STALL_LIMIT=1 \
  "$BUILD_DIR/tests/app/VeskTests" --gtest_filter='PageStallTest.*'
