#!/usr/bin/env bash
# Writes src/app/startup-order.txt: the functions of the application that run
# while it starts, then the compiled QML files it reads. The application is
# linked with the code that holds them first, side by side
# (src/app/CMakeLists.txt), so that starting maps those pages instead of most
# of the program's code, and of its 4 MiB of compiled QML the start's part.
#
# Starts the built program under Valgrind's call counter in an empty home on
# a virtual display, once on a first run and once with the permissions
# already asked, each until a while after its first frame; both lists are
# merged, first run first. Run it again after large changes to what the first
# page shows: a stale list only costs some of the gain, never correctness.
#
#   bash scripts/startup-order.sh            (needs valgrind and Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
PROGRAM="${PROGRAM:-$BUILD_DIR/vesk}"
OUT="${OUT:-src/app/startup-order.txt}"
# Seconds under Valgrind after the first frame: start-up's later stages
# (what loads once the window is up) run some seconds after it.
SETTLE="${SETTLE:-40}"

for tool in valgrind callgrind_control Xvfb; do
  command -v "$tool" >/dev/null || { echo "startup-order: $tool is missing" >&2; exit 1; }
done
[ -x "$PROGRAM" ] || { echo "startup-order: build $PROGRAM first" >&2; exit 1; }

WORK="$(mktemp -d)"
DISPLAY_NUMBER=$((500 + RANDOM % 400))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 1

# profile NAME [SETTINGS_JSON]: one start; leaves the call counts in $WORK/NAME.out.
profile() {
  local name=$1 settings=${2:-}
  local home="$WORK/home-$name"
  mkdir -p "$home/.config/Vesk"
  [ -n "$settings" ] && printf '%s\n' "$settings" >"$home/.config/Vesk/defaults.json"
  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" DISPLAY=":$DISPLAY_NUMBER" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="qt.qml.import.debug=true" \
    valgrind --tool=callgrind --demangle=no --dump-line=no --collect-atstart=yes \
    --callgrind-out-file="$WORK/$name.%p" "$PROGRAM" >"$home/log" 2>&1 &
  local pid=$!
  local waited=0
  until grep -q "first frame shown" "$home/log" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
    if [ "$waited" -ge 600 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "startup-order: $name showed no first frame" >&2
      tail -5 "$home/log" >&2
      exit 1
    fi
  done
  sleep "$SETTLE"
  callgrind_control --dump "$pid" >/dev/null
  sleep 3
  kill "$pid" 2>/dev/null || true
  sleep 2
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The dump asked for ends in ".1"; the files of helper processes are left out.
  cat "$WORK/$name".*.1 >"$WORK/$name.out"
  # The QML import log names each QML file read.
  cp "$home/log" "$WORK/$name.log"
}

profile first
profile onboarded '{"permissionsOnboarded":{"bool":true}}'

python3 - "$PROGRAM" "$OUT" "$WORK/first.out" "$WORK/onboarded.out" "$WORK/first.log" "$WORK/onboarded.log" <<'PY'
import re
import subprocess
import sys

program, out, *files = sys.argv[1:]
profiles, logs = files[:2], files[2:]
binary = program.rsplit('/', 1)[-1]
order, seen = [], set()
for path in profiles:
    objects, functions, current = {}, {}, None
    with open(path, errors='replace') as f:
        for line in f:
            m = re.match(r'(c?ob)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
            if m:
                if m.group(3):
                    objects[m.group(2)] = m.group(3)
                if m.group(1) == 'ob':
                    current = objects.get(m.group(2))
                continue
            m = re.match(r'(c?fn)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
            if not m:
                continue
            if m.group(3):
                functions[m.group(2)] = m.group(3)
            name = functions.get(m.group(2))
            if name:
                # A recursion level's suffix ("'2") is not part of the symbol.
                name = re.sub(r"'\d+$", '', name)
            # Only named functions of the program itself (not its libraries,
            # not addresses without a symbol).
            if (m.group(1) == 'fn' and current and current.rsplit('/', 1)[-1] == binary
                    and name and not name.startswith('0x') and name not in seen):
                seen.add(name)
                order.append(name)
functions = len(order)

# The compiled QML files read, in the order first read ("/Vesk/App/qml/Main.qml"
# is compiled as "_0x5f_Vesk_App_qml_Main_qml").
units = {}
for line in subprocess.run(['nm', program], capture_output=True, text=True, check=True).stdout.splitlines():
    parts = line.split()
    m = re.search(r'QmlCacheGeneratedCode\d+(_0x5f_\w+?)7qmlDataE$', parts[-1]) if len(parts) == 3 else None
    if m:
        units[m.group(1)] = parts[2]
read = []
for path in logs:
    with open(path, errors='replace') as f:
        for m in re.finditer(r'addLibraryImport: qrc:(/\S+\.qml)', f.read()):
            key = '_0x5f_' + re.sub(r'[/.]', '_', m.group(1))[1:]
            name = units.get(key)
            if name and name not in seen:
                seen.add(name)
                read.append(name)
order += read
with open(out, 'w') as f:
    f.write('\n'.join(order) + '\n')
print(f'{out}: {functions} functions, {len(read)} compiled QML files')
PY
