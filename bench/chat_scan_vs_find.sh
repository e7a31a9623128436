#!/usr/bin/env bash
# Compares the chat-files walk with find on the same generated WeChat-like
# container (about 200,000 files in nested folders): both list the regular
# files with their allocated size and modification time. Checks that both see
# the same files and bytes, then prints one ratio (ours / find; below 1 means
# faster than find).
#   bash bench/chat_scan_vs_find.sh [files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${1:-200000}"
RUNS="${2:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

cmake --build "$BUILD_DIR" --target vesk-chat-scan -j2 >/dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/home/Library/Containers/com.tencent.xinWeChat/Data"
"$BUILD_DIR/bench/vesk-chat-scan" gen "$DATA" "$FILES" >/dev/null
ROOTS=()
for r in "Library/Application Support/com.tencent.xinWeChat" "Documents/xwechat_files" "Library/Caches"; do
  [ -e "$DATA/$r" ] && ROOTS+=("$DATA/$r")
done

# Warm the file-system cache for both.
"$BUILD_DIR/bench/vesk-chat-scan" time 1 "${ROOTS[@]}" >/dev/null
find "${ROOTS[@]}" -type f -printf '%b %T@\n' >/dev/null

ours=$("$BUILD_DIR/bench/vesk-chat-scan" time "$RUNS" "${ROOTS[@]}")
find_times=()
for _ in $(seq "$RUNS"); do
  start=$(date +%s%N)
  find "${ROOTS[@]}" -type f -printf '%b %T@\n' >"$WORK/find.txt"
  end=$(date +%s%N)
  find_times+=($(( (end - start) / 1000 )))
done
find_files=$(wc -l <"$WORK/find.txt")
find_bytes=$(awk '{s += $1 * 512} END {printf "%d", s}' "$WORK/find.txt")
find_median_us=$(printf '%s\n' "${find_times[@]}" | sort -n | sed -n "$(( (RUNS + 1) / 2 ))p")
ours_files=$(echo "$ours" | awk '{print $2}')
ours_bytes=$(echo "$ours" | awk '{print $4}')
ours_ms=$(echo "$ours" | awk '{print $6}')
echo "generated container: $FILES files"
echo "chat scan: $ours_files files, $ours_bytes bytes, median ${ours_ms} ms"
echo "find -type f -printf '%b %T@': $find_files files, $find_bytes bytes, median $(awk "BEGIN{printf \"%.1f\", $find_median_us/1000}") ms"
if [ "$ours_files" != "$find_files" ] || [ "$ours_bytes" != "$find_bytes" ]; then
  echo "MISMATCH: the walk and find saw different files or bytes" >&2
  exit 1
fi
awk "BEGIN{printf \"ratio (chat scan / find): %.2f\n\", $ours_ms / ($find_median_us/1000)}"
