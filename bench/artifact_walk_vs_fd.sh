#!/usr/bin/env bash
# Compares the project-artefact search with fd on the same generated home:
# both look for the artefact folder names up to six levels below the project
# roots; the search prunes (hidden folders, Library, photo libraries, packages,
# matched artefacts), fd walks everything. Ours (one search per process) and
# fd take turns for RUNS rounds, each timed as a whole process; prints the
# median wall time, CPU time and peak memory of both and their ratios (ours /
# fd; below 1 means ours uses less).
#   bash bench/artifact_walk_vs_fd.sh [files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
FILES="${1:-300000}"
RUNS="${2:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
source bench/rounds.sh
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

for ((r = 0; r < RUNS; r++)); do
  timed "$WORK/ours.times" "$WORK/ours.out" "$BUILD_DIR/bench/vesk-artifact-walk" 1 "${ROOTS[@]}"
  timed "$WORK/fd.times" "$WORK/fd.out" fdfind -H -t d -d 6 "$PATTERN" "${ROOTS[@]}"
done
echo "generated home: $FILES files"
echo "artefact search: $(awk '{ print $2 }' "$WORK/ours.out") folders offered; fdfind -H -t d -d 6: $(wc -l <"$WORK/fd.out") folders named alike"
report "artefact search" "$WORK/ours.times"
report "fdfind -H -t d -d 6" "$WORK/fd.times"
ratios "$WORK/ours.times" "$WORK/fd.times"
echo "load: $(uptime)"
