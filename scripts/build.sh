#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (BUILD_DIR).
#   bash scripts/build.sh            everything: the application, the tests, the benchmarks
#   bash scripts/build.sh vesk ...   only the named targets and what they need
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# VESK_CMAKE_ARGS: further configure options (scripts/test.sh --sanitize sets them).
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${VESK_CMAKE_ARGS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" --parallel "$JOBS" "${targets[@]}"
