#!/usr/bin/env bash
# The roots of an installer receipt's file list beside an awk script doing the
# same walk on the same generated list: each line is split at "/", extended
# piece by piece until it leaves the shared system folders, and kept unless it
# lies in the system's own places. Both print the same sorted roots (checked).
# Ours and awk run round by round, each as a whole process; prints wall time,
# CPU time and peak memory of both and their ratios (below 1: ours uses less).
#
#   LINES=1000000 RUNS=3 bash bench/package_roots_vs_awk.sh
set -euo pipefail
cd "$(dirname "$0")/.."
LINES="${LINES:-1000000}"
RUNS="${RUNS:-5}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/rounds.sh
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-pkg-roots >/dev/null
ROOTS="$BUILD_DIR/bench/vesk-pkg-roots"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
LIST="$WORK/files"
"$ROOTS" generate "$LINES" "$LIST"

cat >"$WORK/roots.awk" <<'AWK'
BEGIN {
  n = split("Applications|Applications/Utilities|Library|Users|Users/Shared|usr|usr/local|opt|private|etc|" \
    "Library/Application Support|Library/LaunchDaemons|Library/LaunchAgents|Library/PrivilegedHelperTools|" \
    "Library/Extensions|Library/SystemExtensions|Library/Frameworks|Library/Preferences|Library/Caches|Library/Logs|" \
    "Library/Audio|Library/Audio/Plug-Ins|Library/Audio/Plug-Ins/HAL|Library/Audio/Plug-Ins/Components|" \
    "Library/Audio/Plug-Ins/VST|Library/Audio/Plug-Ins/VST3|Library/Audio/Sounds|Library/Audio/Apple Loops|" \
    "Library/Input Methods|Library/Internet Plug-Ins|Library/QuickLook|Library/Spotlight|Library/PreferencePanes|" \
    "Library/Screen Savers|Library/Printers|Library/Printers/PPDs|Library/Printers/PPDs/Contents|" \
    "Library/Printers/PPDs/Contents/Resources|Library/Image Capture|Library/Image Capture/Devices|Library/Fonts|" \
    "Library/Filesystems|Library/Components|Library/ColorSync|Library/ColorSync/Profiles|" \
    "Library/Contextual Menu Items|Library/Services|Library/Scripts|Library/Documentation|Library/Receipts|" \
    "Library/StartupItems|Library/Keychains|Library/Security|Library/Security/SecurityAgentPlugins|" \
    "Library/DirectoryServices|Library/DirectoryServices/PlugIns|Library/Developer|Library/Java|" \
    "Library/Java/JavaVirtualMachines|Library/Python|Library/WebServer|Library/Managed Preferences|" \
    "Library/Modem Scripts|Library/Graphics|Library/Video|Library/CoreMediaIO|Library/CoreMediaIO/Plug-Ins|" \
    "Library/CoreMediaIO/Plug-Ins/DAL|Library/CoreMediaIO/Plug-Ins/FCP-DAL|private/etc|private/var|private/tmp|" \
    "var|tmp|etc/paths.d|private/etc/paths.d|etc/manpaths.d|private/etc/manpaths.d|usr/local/bin|usr/local/sbin|" \
    "usr/local/lib|usr/local/libexec|usr/local/share|usr/local/include|usr/local/etc|usr/local/share/man|" \
    "usr/local/share/man/man1|usr/local/share/man/man5|usr/local/share/man/man8|usr/local/share/doc|" \
    "usr/local/lib/pkgconfig|usr/local/Frameworks", g, "|")
  for (i = 1; i <= n; i++) generic[g[i]] = 1
  m = split("System|usr/bin|usr/sbin|usr/lib|usr/libexec|usr/share|bin|sbin|private/var|var|dev|cores|Library/Apple|Users", sys, "|")
}
{
  k = split($0, parts, "/")
  cand = ""
  found = 0
  for (i = 1; i <= k; i++) {
    if (parts[i] == "") continue
    cand = (cand == "") ? parts[i] : cand "/" parts[i]
    if (!(cand in generic)) { found = 1; break }
  }
  if (!found) next
  for (j = 1; j <= m; j++)
    if (cand == sys[j] || index(cand, sys[j] "/") == 1) next
  roots["/" cand] = 1
}
END { for (r in roots) print r }
AWK

for ((r = 0; r < RUNS; r++)); do
  timed "$WORK/ours.times" "$WORK/ours.txt" "$ROOTS" roots "$LIST"
  timed "$WORK/awk.times" "$WORK/awk" awk -f "$WORK/roots.awk" "$LIST"
done
LC_ALL=C sort "$WORK/awk" >"$WORK/awk.txt"
LC_ALL=C sort "$WORK/ours.txt" >"$WORK/ours.sorted"
cmp -s "$WORK/awk.txt" "$WORK/ours.sorted" || { echo "the two root lists differ" >&2; diff "$WORK/awk.txt" "$WORK/ours.sorted" | head >&2; exit 1; }

echo "$LINES lines, $(wc -l <"$WORK/awk.txt") roots, $RUNS rounds"
report awk "$WORK/awk.times"
report vesk-pkg-roots "$WORK/ours.times"
ratios "$WORK/ours.times" "$WORK/awk.times"
echo "load: $(uptime)"
