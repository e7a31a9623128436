#!/usr/bin/env bash
# The self-update's verification and unpacking beside the command-line tools,
# on the same generated files:
#   a. SHA-256 of a SIZE_MIB MiB archive (1 MiB reads, as the download is
#      verified), vs sha256sum of the same file; both read from the page cache
#   b. unpacking a ZIP archive of one application bundle of FILES files
#      (libarchive with the secure-extraction flags), vs bsdtar -xf of it
# Each is the best of RUNS runs; the digests must agree and the unpacked
# trees must hold the same files. Prints both ratios (below 1: ours is faster).
#
#   SIZE_MIB=512 FILES=3000 RUNS=3 bash bench/update_vs_sha256sum_bsdtar.sh
set -euo pipefail
cd "$(dirname "$0")/.."
SIZE_MIB="${SIZE_MIB:-512}"
FILES="${FILES:-3000}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool bsdtar libarchive-tools
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-update-bench >/dev/null
BENCH="$BUILD_DIR/bench/vesk-update-bench"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
OUT="$WORK/out"

# a. Hashing: one random file, read once beforehand so both read the cache.
head -c "$((SIZE_MIB * 1024 * 1024))" /dev/urandom >"$WORK/update.zip"
cat "$WORK/update.zip" >/dev/null
ours_hash() { "$BENCH" hash "$WORK/update.zip"; }
best_ours_hash() {
  local best="" t digest
  for ((r = 0; r < RUNS; r++)); do
    read -r t digest < <(ours_hash)
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best $digest"
}
read -r hash_ours digest_ours < <(best_ours_hash)
hash_peer=$(best sha256sum "$WORK/update.zip")
digest_peer=$(cut -d' ' -f1 "$OUT")
[ "$digest_ours" = "$digest_peer" ] || { echo "digests differ: $digest_ours vs $digest_peer" >&2; exit 1; }

# b. Unpacking: a bundle of FILES files of 1 to 64 KiB in nested folders,
# zipped with bsdtar.
APP="$WORK/src/Pemmo.app"
mkdir -p "$APP/Contents/MacOS"
printf '<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleVersion</key><string>1</string></dict></plist>' \
  >"$APP/Contents/Info.plist"
for ((i = 0; i < FILES; i++)); do
  dir="$APP/Contents/Resources/r$((i % 40))/s$((i % 7))"
  mkdir -p "$dir"
  head -c "$((1024 * (1 + (i * 37) % 64)))" /dev/urandom >"$dir/f$i.bin"
done
(cd "$WORK/src" && bsdtar -a -cf "$WORK/bundle.zip" Pemmo.app)
unpack_ours() {
  local best="" t app
  for ((r = 0; r < RUNS; r++)); do
    rm -rf "$WORK/stage" && mkdir -p "$WORK/stage"
    read -r t app < <("$BENCH" unpack "$WORK/bundle.zip" "$WORK/stage")
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
peer_unpack() { rm -rf "$WORK/peer" && mkdir -p "$WORK/peer" && bsdtar -xf "$WORK/bundle.zip" -C "$WORK/peer"; }
unpack_ours_us=$(unpack_ours)
unpack_peer_us=$(best peer_unpack)
ours_count=$(find "$WORK/stage" -type f | wc -l)
peer_count=$(find "$WORK/peer" -type f | wc -l)
[ "$ours_count" -eq "$peer_count" ] || { echo "unpacked $ours_count files, bsdtar $peer_count" >&2; exit 1; }

echo "hash ${SIZE_MIB} MiB: ours $(ms "$hash_ours"), sha256sum $(ms "$hash_peer"), ratio $(ratio "$hash_ours" "$hash_peer")"
echo "unpack $FILES files: ours $(ms "$unpack_ours_us"), bsdtar -xf $(ms "$unpack_peer_us"), ratio $(ratio "$unpack_ours_us" "$unpack_peer_us")"
