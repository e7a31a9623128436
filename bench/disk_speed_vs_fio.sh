#!/usr/bin/env bash
# The disk speed test beside fio and dd in one folder: one run each of SIZE_MB
# (1024) megabytes of 8 MiB blocks written past the page cache with a flush at
# the end, then read back past it:
#   ours  vesk-disk-speed DIR            (O_DIRECT, fsync; or fadvise where refused)
#   fio   --direct=1 --bs=8M --end_fsync=1: a write job, then a read job of its file
#   dd    bs=8M oflag=direct conv=fsync, then iflag=direct
# Prints each one's MB/s (10^6 bytes a second) and ours ÷ theirs. Targets: at
# least 1.0× dd and 0.9–1.1× fio; ours above 1.15× fio means the cache leaked
# into the measurement, and the script fails. DIR must not be memory-backed
# (tmpfs) and needs three times SIZE_MB free, as the product's test asks.
#
#   DIR=/var/tmp bash bench/disk_speed_vs_fio.sh
#
# Recorded on the development machine, a shared virtual machine (virtio disk,
# ext4) with other builds running; three runs of 1 GiB, ours ÷ theirs:
#   write  ÷ fio 1.13  1.01  0.86     ÷ dd 1.28  1.01  1.28
#   read   ÷ fio 1.00  0.96  0.78     ÷ dd 1.13  0.86  0.68
# (first run: ours 1988 / 1996 MB/s, fio 1760 / 1992, dd 1555 / 1770). The
# spread is the machine's: fio alone moves by a quarter between runs. strace
# shows both of our phases with O_DIRECT set. Measure on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
SIZE_MB="${SIZE_MB:-1024}"
DIR="${DIR:-/var/tmp}"
BYTES=$((SIZE_MB * 1024 * 1024))
COUNT=$((SIZE_MB / 8))

source bench/timing.sh
need_tool fio fio
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j3 --target vesk-disk-speed >/dev/null
OURS="$BUILD_DIR/bench/vesk-disk-speed"

if [ "$(stat -f -c %T "$DIR")" = tmpfs ]; then
  echo "$DIR is in memory (tmpfs): pick a folder on a disk (DIR=...)" >&2
  exit 1
fi
WORK="$(mktemp -d "$DIR/vesk-disk-bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# mbps BYTES NANOSECONDS
mbps() { awk -v b="$1" -v ns="$2" 'BEGIN { printf "%.1f", b / 1e6 / (ns / 1e9) }'; }

read -r ours_w ours_r < <("$OURS" "$WORK" "$BYTES")

# fio: the write job, then (stonewall) the read job on its file, in one run as
# ours does both.
read -r fio_w fio_r < <(fio --filename="$WORK/fio.bin" --bs=8M --size="${SIZE_MB}M" --direct=1 --ioengine=psync \
  --output-format=json --name=write --rw=write --end_fsync=1 --name=read --stonewall --rw=read |
  python3 -c "import json,sys; j=json.load(sys.stdin)['jobs']; print('%.1f %.1f' % (j[0]['write']['bw_bytes'] / 1e6, j[1]['read']['bw_bytes'] / 1e6))")
rm -f "$WORK/fio.bin"

# dd writes what it reads: zeros, which a drive that compresses would favour.
start=$(date +%s%N)
dd if=/dev/zero of="$WORK/dd.bin" bs=8M count="$COUNT" oflag=direct conv=fsync status=none
end=$(date +%s%N)
dd_w=$(mbps "$BYTES" $((end - start)))
start=$(date +%s%N)
dd if="$WORK/dd.bin" of=/dev/null bs=8M iflag=direct status=none
end=$(date +%s%N)
dd_r=$(mbps "$BYTES" $((end - start)))

printf 'write  ours %s MB/s  fio %s  dd %s   ours ÷ fio %s  ours ÷ dd %s\n' \
  "$ours_w" "$fio_w" "$dd_w" "$(ratio "$ours_w" "$fio_w")" "$(ratio "$ours_w" "$dd_w")"
printf 'read   ours %s MB/s  fio %s  dd %s   ours ÷ fio %s  ours ÷ dd %s\n' \
  "$ours_r" "$fio_r" "$dd_r" "$(ratio "$ours_r" "$fio_r")" "$(ratio "$ours_r" "$dd_r")"

leaked=$(awk -v w="$ours_w" -v r="$ours_r" -v fw="$fio_w" -v fr="$fio_r" \
  'BEGIN { print (w > 1.15 * fw || r > 1.15 * fr) ? 1 : 0 }')
if [ "$leaked" = 1 ]; then
  echo "ours is above 1.15× fio: the page cache leaked into the measurement" >&2
  exit 1
fi
