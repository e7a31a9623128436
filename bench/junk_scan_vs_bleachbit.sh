#!/usr/bin/env bash
# The junk scan beside BleachBit's preview on one generated Linux home.
#
# Generates a Linux-layout home of about FILES files (vesk-gen-home --linux:
# application caches, thumbnails, browser caches, the desktop's Trash, logs,
# a program's cache whose owner runs, places never cleaned), starts the
# running program, then times (RUNS rounds, warm cache, taking turns, each
# as a whole process; the best wall and CPU time and the largest peak memory
# of each are kept):
#   - the junk scan (vesk-junk-scan, $HOME pointed at the generated home),
#   - bleachbit --preview of system.cache, system.trash, thumbnails.cache and
#     the browsers' caches.
# Prints the share of BleachBit's bytes that the scan finds (at least 0.90
# wanted), the wall, CPU and memory ratios (below 1: ours uses less), and fails
# when the scan is slower than BleachBit, when the
# running program's cache is offered selected or a protected place is offered.
#
#   FILES=200000 RUNS=3 bash bench/junk_scan_vs_bleachbit.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${FILES:-100000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
# BleachBit is the bench's own peer, not a dependency of the product.
need_tool bleachbit bleachbit
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-junk-scan vesk-gen-home >/dev/null

WORK="$(mktemp -d)"
player_pid=""
cleanup() { [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
"$BUILD_DIR/bench/vesk-gen-home" --linux "$HOME_DIR" "$FILES" 7 >"$WORK/manifest"
files_in_home=$(find "$HOME_DIR" -xdev -type f | wc -l)

# The running owner: a program of the planted name.
read -r _ program running_cache < <(grep '^running ' "$WORK/manifest")
cp /bin/sleep "$WORK/$program"
"$WORK/$program" 3600 &
player_pid=$!

OPTIONS=(system.cache system.trash thumbnails.cache chromium.cache google_chrome.cache brave.cache firefox.cache)
CLEAN_ENV=(env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$HOME_DIR")
source bench/storage_rounds.sh

du -sxB1 "$HOME_DIR" >/dev/null # warm the cache
for ((r = 0; r < RUNS; r++)); do
  timed scan "$WORK/out.ours" "${CLEAN_ENV[@]}" "$BUILD_DIR/bench/vesk-junk-scan" --items
  timed bleachbit "$WORK/out.peer" "${CLEAN_ENV[@]}" bleachbit --preview "${OPTIONS[@]}" 2>/dev/null
done

# Bytes: BleachBit's listed files (allocated sizes), and the part of them that
# lies inside an item the scan offers.
python3 - "$WORK" "$HOME_DIR" "$running_cache" <<'PY'
import os, sys
work, home, running = sys.argv[1:4]
items = []
for line in open(os.path.join(work, "out.ours")):
    if line.startswith("item "):
        _, cat, size, selected, blocked, path = line.rstrip("\n").split(" ", 5)
        items.append((cat, int(size), selected == "1", blocked == "1", path))
paths = set()
for line in open(os.path.join(work, "out.peer"), errors="replace"):
    line = line.rstrip("\n")
    at = line.find(" " + home)
    if at < 0:
        continue
    p = line[at + 1:]
    if os.path.lexists(p) and not os.path.isdir(p):
        paths.add(p)
def allocated(p):
    try:
        return os.lstat(p).st_blocks * 512
    except OSError:
        return 0
roots = sorted(i[4] for i in items)
def covered(p):
    return any(p == r or p.startswith(r + "/") for r in roots)
total = sum(allocated(p) for p in paths)
found = sum(allocated(p) for p in paths if covered(p))
ours = sum(i[1] for i in items)
print(f"bleachbit: {len(paths)} files, {total} bytes; scan: {len(items)} items, {ours} bytes")
share = found / total if total else 0.0
print(f"share of bleachbit's bytes the scan finds {share:.3f}")
fail = 0
if share < 0.90:
    print("SHORT: under 90 % of bleachbit's bytes"); fail = 1
run = [i for i in items if i[4] == running or i[4].startswith(running + "/")]
if any(i[2] for i in run):
    print("FAULT: the running program's cache is selected"); fail = 1
else:
    print(f"running owner blocked: {'yes' if run else 'not offered'}")
protected = [l.split(" ", 1)[1].strip() for l in open(os.path.join(work, "manifest")) if l.startswith("protected ")]
hit = [p for p in protected if any(p == i[4] or p.startswith(i[4] + "/") for i in items)]
if hit:
    print("FAULT: protected places offered:", hit[:5]); fail = 1
else:
    print(f"protected places untouched: {len(protected)}")
open(os.path.join(work, "verdict"), "w").write(str(fail))
PY

echo "home: $files_in_home files"
report scan bleachbit
echo "ratio scan/bleachbit wall $(ratio_of scan bleachbit wall)  cpu $(ratio_of scan bleachbit cpu)  memory $(ratio_of scan bleachbit rss)"
echo "load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
fail=$(cat "$WORK/verdict")
if awk -v a="$(best_of scan 2)" -v b="$(best_of bleachbit 2)" 'BEGIN { exit !(a > b) }'; then
  echo "SLOWER than bleachbit"; fail=1
fi
exit "$fail"
