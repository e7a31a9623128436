#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (BUILD_DIR); with
# nothing new (no package list change, same options) it goes straight to the build.
#   bash scripts/build.sh            everything: the application, the tests, the benchmarks
#   bash scripts/build.sh vesk ...   only the named targets and what they need
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$BUILD_DIR"

# The package check runs again only when its list changed or packages were
# installed or removed since it last passed (dpkg's status file is newer).
deps_stamp="$BUILD_DIR/.deps-stamp"
deps_sum="$(sha256sum scripts/deps.sh | cut -d' ' -f1)"
if [ ! -f "$deps_stamp" ] || [ "$(cat "$deps_stamp")" != "$deps_sum" ] \
  || { [ -f /var/lib/dpkg/status ] && [ /var/lib/dpkg/status -nt "$deps_stamp" ]; }; then
  bash scripts/deps.sh
  echo "$deps_sum" >"$deps_stamp"
fi

# VESK_CMAKE_ARGS: further configure options (scripts/test.sh --sanitize and --tsan set them).
# Configuring again is needed only for a new build folder or other options:
# otherwise the build itself reruns cmake when a CMakeLists.txt changed.
configure_args="-G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} ${VESK_CMAKE_ARGS:-}"
configure_stamp="$BUILD_DIR/.configure-args"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ! -f "$configure_stamp" ] \
  || [ "$(cat "$configure_stamp")" != "$configure_args" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" $configure_args >/dev/null
  echo "$configure_args" >"$configure_stamp"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" --parallel "$JOBS" "${targets[@]}"
