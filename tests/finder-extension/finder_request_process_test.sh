#!/usr/bin/env bash
# The menu program and the running application, end to end: a "New File"
# entry of the file manager's menu goes from vesk-finder through the desktop's
# opener (xdg-open, pointed at vesk by the home's own MIME list) to the running
# copy, which creates the file in the folder of the selected item.
set -uo pipefail
VESK="$1"
FINDER="$2"
T="$(mktemp -d)"
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$T"' EXIT

export HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run" XDG_DATA_DIRS="$T/system-share"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="vesk.*.info=true"
# No desktop of the host's decides how the URL is opened: xdg-open's generic
# way asks the MIME list below. It does that only with a display named.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER WAYLAND_DISPLAY
export DISPLAY=:vesk-test-no-display
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_DIRS" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Texts in English, as a user who chose English.
mkdir -p "$XDG_CONFIG_HOME/Vesk" && echo '{"language":{"string":"en"}}' > "$XDG_CONFIG_HOME/Vesk/defaults.json"
# The scheme's handler is this build's program (xdg-open takes the first word
# of Exec as it stands, quotes and all: the build path has no spaces).
mkdir -p "$XDG_DATA_HOME/applications"
cat > "$XDG_DATA_HOME/applications/vesk-test.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Vesk
Exec=$VESK %U
MimeType=x-scheme-handler/vesk;
DESKTOP
printf '[Default Applications]\nx-scheme-handler/vesk=vesk-test.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"

"$VESK" > "$T/run.log" 2>&1 & pid=$!
for _ in $(seq 600); do grep -qF "vesk.launch: stage 4" "$T/run.log" && break; sleep 0.1; done
grep -qF "vesk.launch: stage 4" "$T/run.log" || { fail "the application did not start"; cat "$T/run.log"; exit 1; }

folder="$HOME/R&D + Tests"
mkdir -p "$folder" && touch "$folder/x.txt"
"$FINDER" run --tag 2 "$folder/x.txt" > "$T/finder.log" 2>&1 || fail "vesk-finder exit status $?"
for _ in $(seq 600); do [ -f "$folder/Untitled.md" ] && break; sleep 0.1; done
[ -f "$folder/Untitled.md" ] || fail "no Untitled.md in \"$folder\": $(ls "$folder"); $(cat "$T/finder.log")"
grep -qF 'vesk.router: request "vesk://finder/newfile?' "$T/run.log" || fail "the running copy got no request"

# A tag the menu does not have sends nothing.
"$FINDER" run --tag 8 "$folder/x.txt" > "$T/none.log" 2>&1 || fail "vesk-finder exit status $? for tag 8"

kill -TERM $pid; wait $pid || fail "the application's exit status $?"
[ $(grep -c 'vesk.router: request "vesk://finder/' "$T/run.log") -eq 1 ] || fail "requests: $(grep 'vesk.router' "$T/run.log")"
[ $failures -eq 0 ] && echo "PASS" || { cat "$T/run.log"; exit 1; }
