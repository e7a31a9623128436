#!/usr/bin/env bash
# Sets up and builds everything, then runs every test.
#   bash scripts/test.sh              into build/ (BUILD_DIR)
#   bash scripts/test.sh --sanitize   with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                     into build-sanitize/ (BUILD_DIR); any finding fails the test
#   bash scripts/test.sh --tsan       with ThreadSanitizer, into build-tsan/ (BUILD_DIR); any
#                                     data race or lock-order inversion fails the test. Qt is
#                                     not instrumented, so programs that render views or use
#                                     D-Bus report Qt's own threads: pick tests with -R, e.g.
#                                     --tsan -R 'PemmoMemory|PemmoDex'
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set (CTEST_PARALLEL_LEVEL for the tests), else one per processor.
# Further arguments go to ctest (for example -R UninstallerModel).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
tsan=0
if [[ "${1:-}" == "--sanitize" ]]; then
  sanitize=1
  shift
elif [[ "${1:-}" == "--tsan" ]]; then
  tsan=1
  shift
fi
if ((sanitize)); then
  export BUILD_DIR="${BUILD_DIR:-build-sanitize}"
  export VESK_CMAKE_ARGS="-DVESK_SANITIZE=ON"
  # Leaks are not looked for: Qt's plugins, fonts and the QML engine keep
  # memory for the life of the process on purpose. Everything else stops
  # the test at its first finding, with a stack. tests/asan.supp names the
  # system libraries whose reports are the sanitizer's misreading.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/tests/asan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Instrumented code takes several times the stack of a plain build (the
  # folder walk's frame grows from 0.5 to 3.5 KiB), so the tests that walk
  # trees thousands of folders deep need more than the usual 8 MiB (where
  # the hard limit allows it).
  if [[ "$(ulimit -Ss)" != unlimited ]] && (($(ulimit -Ss) < 32768)); then
    ulimit -Ss 32768 2>/dev/null || true
  fi
fi
if ((tsan)); then
  export BUILD_DIR="${BUILD_DIR:-build-tsan}"
  export VESK_CMAKE_ARGS="-DVESK_TSAN=ON"
  # The first report fails the test (exit code 66), with the second stack of
  # a lock-order inversion. Qt is not instrumented: tests/tsan.supp names the
  # Qt functions whose own locking the sanitizer cannot see.
  export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
fi
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
JOBS="${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
TIMEOUT=300
((sanitize || tsan)) && TIMEOUT=900
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" --timeout "$TIMEOUT" "$@"
