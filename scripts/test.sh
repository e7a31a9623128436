#!/usr/bin/env bash
# Sets up and builds everything, then runs every test.
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set (CTEST_PARALLEL_LEVEL for the tests), else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
JOBS="${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" --timeout 300
