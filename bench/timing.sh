# Shared helpers of the comparison scripts (sourced, not run).
# need_tool COMMAND PACKAGE: installs the Debian PACKAGE when COMMAND is missing.
need_tool() {
  command -v "$1" >/dev/null && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -qq --no-install-recommends "$2" >/dev/null ||
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "$2" >/dev/null; }
}
# best CMD...: the best wall time in microseconds of $RUNS runs; the last
# run's standard output goes to $OUT.
best() {
  local best_ns="" start end
  for ((r = 0; r < RUNS; r++)); do
    start=$(date +%s%N)
    "$@" >"$OUT"
    end=$(date +%s%N)
    local t=$((end - start))
    if [ -z "$best_ns" ] || [ "$t" -lt "$best_ns" ]; then best_ns=$t; fi
  done
  echo $((best_ns / 1000))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v u="$1" 'BEGIN { printf "%.1f ms", u / 1000 }'; }
# drop_packages DIR: removes the folders below DIR that the product takes as
# one item (applications, bundles, …), so that peers and ours list the same.
drop_packages() {
  find "$1" -depth -type d \( -name '*.app' -o -name '*.bundle' -o -name '*.framework' -o -name '*.plugin' \
    -o -name '*.pkg' -o -name '*.xcodeproj' -o -name '*.photoslibrary' \) -exec rm -rf {} +
}
