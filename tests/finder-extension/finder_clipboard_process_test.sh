#!/usr/bin/env bash
# The menu program's copies on a real X11 clipboard (a private Xvfb): the
# text another program reads is the last copy's, and an earlier copy's
# process, which kept its clipboard alive, ends once it is replaced.
set -uo pipefail
FINDER="$1"
READ="$2"
T="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$T"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$T/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

Xvfb -displayfd 3 -nolisten tcp 3>"$T/display" 2>"$T/xvfb.log" &
for _ in $(seq 300); do [ -s "$T/display" ] && break; sleep 0.1; done
[ -s "$T/display" ] || { echo "FAIL: no Xvfb: $(cat "$T/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -n1 "$T/display")"

# Waits (at most 30 s) until the clipboard holds the text.
clipboard_is() {
  for _ in $(seq 300); do [ "$("$READ")" = "$1" ] && return 0; sleep 0.1; done
  fail "clipboard \"$("$READ")\", not \"$1\""
}

"$FINDER" run --tag 20 /home/me/a.txt "/home/me/b c" "/home/me/项目" & first=$!
clipboard_is "$(printf '/home/me/a.txt\n/home/me/b c\n/home/me/项目')"
kill -0 $first 2>/dev/null || fail "the first copy ended while it held the clipboard"

"$FINDER" run --tag 21 /home/me/a.txt & second=$!
clipboard_is "a.txt"
for _ in $(seq 300); do kill -0 $first 2>/dev/null || break; sleep 0.1; done
kill -0 $first 2>/dev/null && fail "the first copy did not end when the clipboard was replaced"

# No items: the clipboard holds an empty text.
"$FINDER" run --tag 20 & third=$!
clipboard_is ""
kill $second $third 2>/dev/null
[ $failures -eq 0 ] && echo "PASS" || exit 1
