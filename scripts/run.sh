#!/usr/bin/env bash
# Sets up, builds the application (not the tests), then launches Vesk.
# Without a display it starts a virtual one under Xvfb and says on the
# terminal where the window is and how to look at it.
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh vesk
BUILD_DIR="${BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # xvfb-run picks a free display number and a private authority file; the
  # line names both, with a way to see the screen that this machine has.
  exec xvfb-run -a bash -c '
    if command -v x11vnc >/dev/null; then
      how="to watch it: x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost, then a VNC viewer on localhost:5900"
    elif command -v xwd >/dev/null; then
      how="for a picture: XAUTHORITY=$XAUTHORITY xwd -root -display $DISPLAY -out vesk.xwd"
    else
      how="to see it, install x11vnc and run x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost, then a VNC viewer on localhost:5900 (or run from a desktop session)"
    fi
    echo "No display: Vesk runs on the virtual display $DISPLAY (Xvfb); $how. Ctrl+C ends it."
    exec "$0" "$@"' "$BUILD_DIR/vesk" "$@"
fi
exec "$BUILD_DIR/vesk" "$@"
