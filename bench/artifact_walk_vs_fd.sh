#!/usr/bin/env bash
# Compares the project-artefact search with fd on the same generated home:
# both look for the artefact folder names up to six levels below the project
# roots; the search prunes (hidden folders, Library, photo libraries, packages,
# matched artefacts), fd walks everything. Prints one ratio (ours / fd; below
# 1 means faster than fd).
#   bash bench/artifact_walk_vs_fd.sh [files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${1:-300000}"
RUNS="${2:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool fdfind fd-find
cmake --build "$BUILD_DIR" --target vesk-gen-home vesk-artifact-walk -j3 >/dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
"$BUILD_DIR/bench/vesk-gen-home" "$HOME_DIR" "$FILES" 1

ROOTS=()
for name in Desktop Documents Developer Projects projects Code code dev work Work src repos GitHub github workspace Sites; do
  [ -d "$HOME_DIR/$name" ] && ROOTS+=("$HOME_DIR/$name")
done
PATTERN='^(node_modules|\.next|\.nuxt|\.turbo|\.parcel-cache|\.svelte-kit|\.venv|venv|target|\.build|Pods|DerivedData|\.gradle|build)$'

# Warm the file-system cache for both.
"$BUILD_DIR/bench/vesk-artifact-walk" 1 "${ROOTS[@]}" >/dev/null
fdfind -H -t d -d 6 "$PATTERN" "${ROOTS[@]}" >/dev/null

ours=$("$BUILD_DIR/bench/vesk-artifact-walk" "$RUNS" "${ROOTS[@]}")
fd_times=()
fd_count=0
for _ in $(seq "$RUNS"); do
  start=$(date +%s%N)
  fd_count=$(fdfind -H -t d -d 6 "$PATTERN" "${ROOTS[@]}" | wc -l)
  end=$(date +%s%N)
  fd_times+=($(( (end - start) / 1000 )))
done
fd_median_us=$(printf '%s\n' "${fd_times[@]}" | sort -n | sed -n "$(( (RUNS + 1) / 2 ))p")
ours_ms=$(echo "$ours" | awk '{print $4}')
ours_found=$(echo "$ours" | awk '{print $2}')
echo "generated home: $FILES files"
echo "artefact search: $ours_found folders offered, median ${ours_ms} ms"
echo "fdfind -H -t d -d 6: $fd_count folders named alike, median $(awk "BEGIN{printf \"%.1f\", $fd_median_us/1000}") ms"
awk "BEGIN{printf \"ratio (search / fd): %.2f\n\", $ours_ms / ($fd_median_us/1000)}"
