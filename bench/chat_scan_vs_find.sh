#!/usr/bin/env bash
# Compares the chat-files walk with find on the same generated WeChat-like
# container (about 200,000 files in nested folders): both list the regular
# files with their allocated size and modification time. Checks that both see
# the same files and bytes, then runs ours and find round by round, each as a
# whole process, and prints wall time, CPU time and peak memory of both and
# their ratios (ours / find; below 1 means ours uses less).
#   bash bench/chat_scan_vs_find.sh [files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${1:-200000}"
RUNS="${2:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/rounds.sh
cmake --build "$BUILD_DIR" --target vesk-chat-scan -j2 >/dev/null
SCAN="$BUILD_DIR/bench/vesk-chat-scan"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/home/Library/Containers/com.tencent.xinWeChat/Data"
"$SCAN" gen "$DATA" "$FILES" >/dev/null
ROOTS=()
for r in "Library/Application Support/com.tencent.xinWeChat" "Documents/xwechat_files" "Library/Caches"; do
  [ -e "$DATA/$r" ] && ROOTS+=("$DATA/$r")
done

# The same files, one by one (this also warms the file-system cache for both).
"$SCAN" list "${ROOTS[@]}" | LC_ALL=C sort >"$WORK/ours.list"
find "${ROOTS[@]}" -type f -printf '%b %p\n' | LC_ALL=C sort >"$WORK/find.list"
if ! cmp -s "$WORK/ours.list" "$WORK/find.list"; then
  echo "MISMATCH: the walk and find saw different files or sizes" >&2
  diff "$WORK/ours.list" "$WORK/find.list" | head >&2
  exit 1
fi

# Our process's own footprint (libraries, start-up) with nothing to walk.
mkdir -p "$WORK/empty"
timed "$WORK/idle.times" "$WORK/idle.out" "$SCAN" walk "$WORK/empty"

for ((r = 0; r < RUNS; r++)); do
  timed "$WORK/ours.times" "$WORK/ours.out" "$SCAN" walk "${ROOTS[@]}"
  timed "$WORK/find.times" "$WORK/find.out" find "${ROOTS[@]}" -type f -printf '%b %T@\n'
done
# The page's rows built from the walk, for reference (not part of the ratio).
timed "$WORK/rows.times" "$WORK/rows.out" "$SCAN" rows "${ROOTS[@]}"

echo "generated container: $FILES files; both saw $(wc -l <"$WORK/find.list") files"
echo "ours: $(cat "$WORK/ours.out")"
report "chat walk" "$WORK/ours.times"
report "find -printf" "$WORK/find.times"
report "walk + page rows" "$WORK/rows.times"
report "ours, nothing walked" "$WORK/idle.times"
ratios "$WORK/ours.times" "$WORK/find.times"
read -r _ _ ours_rss < <(medians "$WORK/ours.times")
read -r _ _ idle_rss < <(medians "$WORK/idle.times")
awk -v o="$ours_rss" -v i="$idle_rss" -v n="$(wc -l <"$WORK/find.list")" 'BEGIN {
  printf "ours above its idle footprint: %.1f MiB (%.0f bytes per file)\n", o - i, (o - i) * 1048576 / (n > 0 ? n : 1) }'
echo "load: $(uptime)"
