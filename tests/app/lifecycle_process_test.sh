#!/usr/bin/env bash
# Starts the real program in a temporary home and checks what a person would
# see across launches: two forced kills in a row put the third launch in safe
# mode with the stability-log lines; SIGTERM, SIGINT (Ctrl+C) and SIGHUP end
# the run cleanly; a second launch hands its URL to the running copy.
set -uo pipefail
VESK="$1"
T="$(mktemp -d)"
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$T"' EXIT

export HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
export XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/run"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="vesk.*.info=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
DEFAULTS="$XDG_CONFIG_HOME/Vesk/defaults.json"
# A home without ~/Library is a Linux home: the program keeps its own files under the XDG data folder.
LOG="$HOME/.local/share/Vesk/Logs/Dravelin/stability.log"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The stored value of a key as compact JSON, e.g. {"bool":true}.
stored() { tr -d ' \n' < "$DEFAULTS" | grep -o "\"$1\":{[^}]*}" | cut -d: -f2-; }
# Waits (at most 30 s) until the key's stored value is the given one.
wait_stored() {
  for _ in $(seq 300); do [ "$(stored "$1")" = "$2" ] && return 0; sleep 0.1; done
  return 1
}
# Waits (at most 30 s) until the run's output shows the line.
wait_for() {
  for _ in $(seq 300); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"; cat "$1"; return 1
}
# A background job of a script starts with Ctrl+C ignored; the copy is
# started as from a terminal's foreground, with the interrupt at its default.
start() { env --default-signal=INT "$VESK" "$@" > "$T/run$n.log" 2>&1 & pid=$!; wait_for "$T/run$n.log" "vesk.launch: stage 4"; }

# Texts in English, as a user who chose English.
mkdir -p "$XDG_CONFIG_HOME/Vesk" && echo '{"language":{"string":"en"}}' > "$DEFAULTS"
n=1; start; kill -9 $pid; wait $pid 2>/dev/null
# Launching completes after the window's first frame: the services start
# behind it, never ahead of it.
first=$(grep -n "first frame shown" "$T/run1.log" | head -1 | cut -d: -f1)
stage=$(grep -n "vesk.launch: stage 1" "$T/run1.log" | head -1 | cut -d: -f1)
{ [ -n "$first" ] && [ -n "$stage" ] && [ "$first" -lt "$stage" ]; } ||
  fail "the first stage began before the first frame: $(grep -n "first frame\|stage 1" "$T/run1.log")"
n=2; start; kill -9 $pid; wait $pid 2>/dev/null
n=3; start
# The settings file is written on a thread of its own: on a busy machine the
# launch can log its stages before the new values reach the disk.
wait_stored safeMode '{"bool":true}' || fail "safe mode is not on: $(stored safeMode)"
wait_stored consecutiveCrashes '{"int":"2"}' || fail "count: $(stored consecutiveCrashes)"
grep -q '^\[[0-9T:-]*Z\] 上次运行异常退出（连续 1 次）$' "$LOG" || fail "no first unclean-exit line"
grep -q '^\[[0-9T:-]*Z\] 上次运行异常退出（连续 2 次）$' "$LOG" || fail "no second unclean-exit line"
grep -q '^\[[0-9T:-]*Z\] 已自动进入安全模式$' "$LOG" || fail "no safe-mode line"

# A second launch hands its URL to the running copy, says so in one line
# naming the home, and leaves at once.
"$VESK" vesk://page/duplicates > "$T/second.log" 2>&1 || fail "second launch exit status $?"
grep -q "stage 1" "$T/second.log" && fail "the second launch started its own run"
grep -qF "$HOME" "$T/second.log" || fail "the hand-over said nothing: $(cat "$T/second.log")"
wait_for "$T/run3.log" 'vesk.router: request "vesk://page/duplicates"'
wait_for "$T/run3.log" 'navigate to largeFiles - showing largeFiles'

# A file-manager request handed over by a second launch creates the new file
# in the running copy (the stored language is English).
mkdir -p "$HOME/Desktop"
"$VESK" "vesk://finder/newfile?dir=$HOME/Desktop&type=md" > "$T/finder.log" 2>&1 || fail "finder hand-over exit status $?"
for _ in $(seq 300); do [ -f "$HOME/Desktop/Untitled.md" ] && break; sleep 0.1; done
[ -f "$HOME/Desktop/Untitled.md" ] || fail "no Untitled.md on the desktop: $(ls "$HOME/Desktop")"

# A launch with another home runs a copy of its own beside it.
mkdir -p "$T/other"
HOME="$T/other" XDG_CONFIG_HOME="$T/other/.config" XDG_DATA_HOME="$T/other/.local/share" \
  XDG_CACHE_HOME="$T/other/.cache" "$VESK" > "$T/other.log" 2>&1 & other=$!
wait_for "$T/other.log" "vesk.launch: stage 4"
kill -TERM $other; wait $other || fail "the other home's copy exit status $?"

# A polite termination request takes the normal quit: clean-exit mark, status 0.
kill -TERM $pid; wait $pid; status=$?
[ $status -eq 0 ] || fail "SIGTERM exit status $status"
grep -q "vesk.launch: ended cleanly" "$T/run3.log" || fail "shutdown sequence did not run"
[ "$(stored sessionRunning)" = '{"bool":false}' ] || fail "sessionRunning after SIGTERM: $(stored sessionRunning)"
[ "$(stored consecutiveCrashes)" = '{"int":"0"}' ] || fail "count after a clean quit: $(stored consecutiveCrashes)"

# The next launch counts nothing; safe mode stays until the user turns it off.
lines=$(wc -l < "$LOG")
n=4; start
[ "$(wc -l < "$LOG")" -eq "$lines" ] || fail "a clean quit was logged as a crash"
[ "$(stored consecutiveCrashes)" = '{"int":"0"}' ] || fail "count after clean relaunch: $(stored consecutiveCrashes)"
[ "$(stored safeMode)" = '{"bool":true}' ] || fail "safe mode was turned off"

# A fatal signal leaves its prepared entry (no time stamp) and still ends the process by that signal.
kill -SEGV $pid; wait $pid; status=$?
[ $status -eq 139 ] || fail "SIGSEGV exit status $status"
tail -1 "$LOG" | grep -qx '\[signal\] 进程因信号 11 终止' || fail "no signal entry: $(tail -1 "$LOG")"
n=5; start
tail -1 "$LOG" | grep -q '上次运行异常退出（连续 1 次）$' || fail "the signal death was not counted"

# Ctrl+C on the terminal and the terminal going away are requests to end, as
# SIGTERM is: each takes the normal quit, and the launch after it reports no
# unexpected end and counts nothing.
for sig in INT HUP TERM; do
  n=$((n + 1))
  kill -$sig $pid; wait $pid; status=$?
  [ $status -eq 0 ] || fail "SIG$sig exit status $status"
  grep -q "vesk.launch: ended cleanly" "$T/run$((n - 1)).log" || fail "SIG$sig: shutdown sequence did not run"
  [ "$(stored sessionRunning)" = '{"bool":false}' ] || fail "sessionRunning after SIG$sig: $(stored sessionRunning)"
  lines=$(wc -l < "$LOG")
  start
  [ "$(wc -l < "$LOG")" -eq "$lines" ] || fail "the end by SIG$sig was logged as a crash: $(tail -1 "$LOG")"
  [ "$(stored consecutiveCrashes)" = '{"int":"0"}' ] || fail "count after SIG$sig: $(stored consecutiveCrashes)"
done
kill -TERM $pid; wait $pid

# Started with the hang-up ignored (as nohup starts it), the copy keeps it
# ignored while it catches the others; a termination request still ends it
# cleanly.
ignored() { printf '%d' $(( (0x$(sed -n 's/^SigIgn:\t*//p' /proc/$1/status) >> ($2 - 1)) & 1 )); }
caught() { printf '%d' $(( (0x$(sed -n 's/^SigCgt:\t*//p' /proc/$1/status) >> ($2 - 1)) & 1 )); }
n=$((n + 1))
( trap '' HUP; exec env --default-signal=INT "$VESK" > "$T/run$n.log" 2>&1 ) & pid=$!
wait_for "$T/run$n.log" "vesk.launch: stage 4"
[ "$(ignored $pid 1)" = 1 ] || fail "the hang-up ignored at start is caught"
[ "$(caught $pid 2)" = 1 ] && [ "$(caught $pid 15)" = 1 ] || fail "interrupt or termination not caught"
kill -TERM $pid; wait $pid; status=$?
[ $status -eq 0 ] || fail "nohup copy exit status $status"
grep -q "vesk.launch: ended cleanly" "$T/run$n.log" || fail "nohup copy did not end cleanly"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
exit $((failures != 0))
