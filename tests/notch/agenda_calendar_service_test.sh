#!/usr/bin/env bash
# The real program's agenda on a private session bus with the desktop's
# calendar service (Evolution Data Server): a meeting in the personal
# calendar becomes the next one, and an earlier one added while the program
# runs replaces it through the calendar's change note.
set -uo pipefail
VESK="$1"
PYTHON=/usr/bin/python3
[ -x /usr/libexec/evolution-source-registry ] || { echo "evolution-data-server missing"; exit 77; }
"$PYTHON" -c 'import gi; gi.require_version("ECal", "2.0")' 2> /dev/null || { echo "python3-gi or ECal missing"; exit 77; }
command -v dbus-run-session > /dev/null || { echo "dbus-run-session missing"; exit 77; }
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run" T VESK PYTHON
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Adds a meeting to the personal calendar: uid, title, start in seconds from now.
cat > "$T/add.py" <<'PY'
import sys, time
import gi
gi.require_version("EDataServer", "1.2")
gi.require_version("ECal", "2.0")
gi.require_version("ICalGLib", "3.0")
from gi.repository import EDataServer, ECal, ICalGLib
from gi.repository import GLib
registry = EDataServer.SourceRegistry.new_sync(None)
utc = ICalGLib.Timezone.get_utc_timezone()
start = int(time.time()) + int(sys.argv[3])
event = ICalGLib.Component.new_vevent()
event.set_uid(sys.argv[1])
event.set_summary(sys.argv[2])
event.set_dtstart(ICalGLib.Time.new_from_timet_with_zone(start, 0, utc))
event.set_dtend(ICalGLib.Time.new_from_timet_with_zone(start + 1800, 0, utc))
# The local calendar never reports itself connected, so a connection waits
# out its whole timeout: wait 2 s at a time, and try again while the
# calendar's backend is still starting (for up to a minute).
for attempt in range(30):
    try:
        client = ECal.Client.connect_sync(registry.ref_builtin_calendar(), ECal.ClientSourceType.EVENTS, 2, None)
        client.create_object_sync(event, ECal.OperationFlags.NONE, None)
        break
    except GLib.Error:
        if attempt == 29:
            raise
        time.sleep(0.2)
PY

cat > "$T/session.sh" <<'SH'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wait_for() {
  for _ in $(seq 600); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no '$2' in $1"; cat "$1"; return 1
}
"$PYTHON" "$T/add.py" meeting-1 "Design review" 3600 || fail "could not add a meeting"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="vesk.notch.info=true" "$VESK" > "$T/vesk.log" 2>&1 &
vesk=$!
wait_for "$T/vesk.log" 'agenda read 1 events, next "Design review"'
"$PYTHON" "$T/add.py" meeting-2 "Earlier call" 600 || fail "could not add the second meeting"
wait_for "$T/vesk.log" 'agenda read 2 events, next "Earlier call"'
kill "$vesk" 2> /dev/null
wait "$vesk" 2> /dev/null
[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
SH
dbus-run-session -- bash "$T/session.sh" 2> "$T/bus.log"
status=$?
[ "$status" -eq 0 ] || tail -20 "$T/bus.log"
exit "$status"
