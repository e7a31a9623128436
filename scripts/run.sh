#!/usr/bin/env bash
# Sets up and builds, then launches Vesk. Without a display it starts one under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$BUILD_DIR/vesk" "$@"
fi
exec "$BUILD_DIR/vesk" "$@"
