#!/usr/bin/env bash
# What the whole application costs while nobody touches it: under Xvfb (with
# Openbox, so the window can be minimized and closed as a user does), on a
# small fresh home, the processor time of the program and the frames it drew
# over SECONDS with Overview shown, with other pages shown, with the window
# minimized and with the window closed (the program stays in the menu bar).
# Pages by their identifiers ("system" is the Toolbox).
#   bash bench/app_idle.sh [SECONDS]
#   CASES="dashboard clean minimized closed" VESK=path/to/vesk bash bench/app_idle.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
SECONDS_EACH="${1:-60}"
SETTLE="${SETTLE:-8}"
CASES="${CASES:-dashboard clean system settings minimized closed}"

source bench/timing.sh
need_tool Xvfb xvfb
need_tool xdotool xdotool
need_tool openbox openbox
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
if [ -z "${VESK:-}" ]; then
  cmake --build "$BUILD_DIR" -j2 --target vesk vesk-gen-home >/dev/null
  VESK="$BUILD_DIR/vesk"
  [ -x "$VESK" ] || VESK="$(find "$BUILD_DIR" -type f -name vesk -perm -u+x | head -1)"
fi
VESK="$(realpath "$VESK")"
GEN="$BUILD_DIR/bench/vesk-gen-home"

WORK="$(mktemp -d)"
DISPLAY_NUMBER="${DISPLAY_NUMBER:-$((90 + RANDOM % 400))}"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
APP_PID=""
WM_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"
openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1

HOME_DIR="$WORK/home"
"$GEN" --linux "$HOME_DIR" 300 3 8000 >/dev/null
mkdir -p "$HOME_DIR/.config/Vesk" "$WORK/run"
chmod 700 "$WORK/run"
echo '{"permissionsOnboarded":{"bool":true},"language":{"string":"en"}}' >"$HOME_DIR/.config/Vesk/defaults.json"
LOG="$WORK/log"
# app ARGS...: the program on the fresh home, in place of the calling shell
# (run it in the background or in a subshell).
app() {
  exec env -i PATH="$PATH" HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_CACHE_HOME="$HOME_DIR/.cache" \
    XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_RUNTIME_DIR="$WORK/run" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" "$VESK" "$@"
}

TICKS=$(getconf CLK_TCK)
cpu_ms() { awk -v t="$TICKS" '{ sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / t) }' "/proc/$1/stat"; }
frames() { grep -c "Frame rendered\|Frame prepared" "$LOG" || true; }

app >"$LOG" 2>&1 &
APP_PID=$!
sleep "$SETTLE"
# The main window by its title (the notch has windows of its own).
main_window() { xdotool search --name '^Pemmo$' 2>/dev/null | head -1; }
# The pointer rests over the page, away from the sidebar and the notch.
xdotool mousemove 1000 700

echo "== the whole application left alone, $SECONDS_EACH s each, under Xvfb"
for case in $CASES; do
  case "$case" in
    minimized)
      xdotool windowminimize "$(main_window)" ;;
    closed)
      # Back on screen, then closed as a user does (Openbox's Alt+F4).
      xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
      sleep 1
      xdotool key --clearmodifiers alt+F4 ;;
    *)
      (app "vesk://page/$case" >/dev/null 2>&1) || true ;;
  esac
  sleep "$SETTLE"
  c0=$(cpu_ms "$APP_PID"); f0=$(frames)
  sleep "$SECONDS_EACH"
  c1=$(cpu_ms "$APP_PID"); f1=$(frames)
  awk -v n="$case" -v c=$((c1 - c0)) -v s="$SECONDS_EACH" -v f=$((f1 - f0)) \
    'BEGIN { printf "%-10s %6d ms of processor time in %d s, %5.2f %% of one core, %d frames\n", n, c, s, c / s / 10, f }'
done
