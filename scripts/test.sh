#!/usr/bin/env bash
# Sets up and builds everything, then runs every test.
#   bash scripts/test.sh              into build/ (BUILD_DIR)
#   bash scripts/test.sh --sanitize   with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                     into build-sanitize/ (BUILD_DIR); any finding fails the test
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set (CTEST_PARALLEL_LEVEL for the tests), else one per processor.
# Further arguments go to ctest (for example -R UninstallerModel).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
if [[ "${1:-}" == "--sanitize" ]]; then
  sanitize=1
  shift
fi
if ((sanitize)); then
  export BUILD_DIR="${BUILD_DIR:-build-sanitize}"
  export VESK_CMAKE_ARGS="-DVESK_SANITIZE=ON"
  # Leaks are not looked for: Qt's plugins, fonts and the QML engine keep
  # memory for the life of the process on purpose. Everything else stops
  # the test at its first finding, with a stack.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
JOBS="${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
TIMEOUT=300
((sanitize)) && TIMEOUT=900
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" --timeout "$TIMEOUT" "$@"
