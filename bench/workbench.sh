#!/usr/bin/env bash
# The file workbench's engine beside the well-known tools on the same
# generated data, round by round (ours, then the peer):
#   the walk check of a tree of ENTRIES entries  vs  du -sb
#   a ZIP preview of ZIP_MB MiB of files         vs  bsdtar -a -cf (sizes within 2 %, unzip -t clean)
#   PHOTOS photos of 6000 x 4000 to 1920 px JPEG vs  vipsthumbnail -s 1920
#   200 PDF pages merged (PDFS files, the workbench's 50 at most) vs  qpdf --empty --pages
# Each is timed as a whole process; prints the medians and the ratios
# ours/peer (below 1: ours is faster), and the median time of our operation
# alone (without the program's start, which dominates the short walk).
#   ENTRIES=19000 ZIP_MB=1024 PHOTOS=50 PDFS=50 RUNS=3 bash bench/workbench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ENTRIES="${ENTRIES:-19000}"
ZIP_MB="${ZIP_MB:-1024}"
PHOTOS="${PHOTOS:-50}"
PDFS="${PDFS:-50}"
RUNS="${RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
source bench/rounds.sh
need_tool bsdtar libarchive-tools
need_tool vipsthumbnail libvips-tools
need_tool qpdf qpdf
need_tool unzip unzip
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-workbench >/dev/null
BENCH="$(pwd)/$BUILD_DIR/bench/vesk-workbench"

# inside US TIMES: the median of our operation's own times against the peer's
# median wall time (the peer's includes its start, a few milliseconds).
inside() {
  local us; us=$(grep -E '^[0-9]+$' "$1" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  read -r pw _ < <(medians "$2")
  awk -v u="$us" -v pw="$pw" 'BEGIN { printf "operation alone        %.3f s, ratio to the peer %.3g\n", u / 1e6, u / 1e6 / pw }'
}

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 700 "$WORK"

# --- the walk check ----------------------------------------------------------
mkdir -p "$WORK/tree"
for ((d = 0; d < ENTRIES / 100; d++)); do
  mkdir -p "$WORK/tree/d$((d % 20))/s$d"
  for ((f = 0; f < 98; f++)); do printf '%*s' $((f * 37 % 4000)) '' >"$WORK/tree/d$((d % 20))/s$d/f$f"; done
done
for ((r = 0; r < RUNS; r++)); do
  timed "$WORK/walk-ours.times" "$WORK/walk-ours.out" "$BENCH" walk "$WORK/tree" 2>>"$WORK/walk-ours.us"
  timed "$WORK/walk-peer.times" "$WORK/walk-peer.out" du -sb "$WORK/tree"
done
echo "== walk check of $(find "$WORK/tree" | wc -l) entries, $RUNS rounds"
echo "bytes: ours $(cat "$WORK/walk-ours.out"), du -sb $(cut -f1 "$WORK/walk-peer.out") (du counts folders too)"
report "vesk-workbench walk" "$WORK/walk-ours.times"
report "du -sb" "$WORK/walk-peer.times"
ratios "$WORK/walk-ours.times" "$WORK/walk-peer.times"
inside "$WORK/walk-ours.us" "$WORK/walk-peer.times"
rm -rf "$WORK/tree"

# --- ZIP ------------------------------------------------------------------------
# One folder (the workbench takes at most 50 items): half random bytes,
# half text, in files of 16 MiB.
mkdir -p "$WORK/zipin" "$WORK/ziproot"
seq 1 2000000 >"$WORK/words"
for ((i = 0; i < ZIP_MB / 16; i++)); do
  if ((i % 2)); then head -c $((16 << 20)) /dev/urandom >"$WORK/zipin/part$i.bin"
  else head -c $((16 << 20)) < <(while :; do cat "$WORK/words"; done 2>/dev/null) >"$WORK/zipin/part$i.txt"; fi
done
for ((r = 0; r < RUNS; r++)); do
  rm -rf "$WORK/ziproot"/* "$WORK/peer.zip"
  # Both start with the written data settled and the inputs read once, so
  # neither pays for the other's reading from disk.
  sync
  cat "$WORK/zipin"/* >/dev/null
  (cd "$WORK" && timed "$WORK/zip-ours.times" "$WORK/zip-ours.out" "$BENCH" zip "$WORK/ziproot" zipin 2>>"$WORK/zip-ours.us")
  sync
  cat "$WORK/zipin"/* >/dev/null
  (cd "$WORK" && timed "$WORK/zip-peer.times" "$WORK/zip-peer.out" bsdtar -a -cf "$WORK/peer.zip" zipin)
done
OURZIP="$(cut -d' ' -f1 "$WORK/zip-ours.out")/Pemmo-Files.zip"
OURS_SIZE=$(stat -c %s "$OURZIP")
PEER_SIZE=$(stat -c %s "$WORK/peer.zip")
echo "== ZIP of one folder of $ZIP_MB MiB in $(ls "$WORK/zipin" | wc -l) files, $RUNS rounds"
echo "sizes: ours $OURS_SIZE, bsdtar $PEER_SIZE, ratio $(ratio "$OURS_SIZE" "$PEER_SIZE")"
unzip -tq "$OURZIP"
report "vesk-workbench zip" "$WORK/zip-ours.times"
report "bsdtar -a -cf" "$WORK/zip-peer.times"
ratios "$WORK/zip-ours.times" "$WORK/zip-peer.times"
inside "$WORK/zip-ours.us" "$WORK/zip-peer.times"
rm -rf "$WORK/zipin" "$WORK/ziproot" "$WORK/peer.zip" "$WORK/words"

# --- images ---------------------------------------------------------------------
mkdir -p "$WORK/photos" "$WORK/imgroot" "$WORK/thumbs"
vips gaussnoise "$WORK/noise.v" 6000 4000 --mean 128 --sigma 40
vips gaussblur "$WORK/noise.v" "$WORK/soft.v" 3
vips colourspace "$WORK/soft.v" "$WORK/colour.v" srgb
vips copy "$WORK/colour.v" "$WORK/photo.jpg[Q=90]"
rm -f "$WORK"/*.v
for ((i = 0; i < PHOTOS; i++)); do cp "$WORK/photo.jpg" "$WORK/photos/IMG_$i.jpg"; done
for ((r = 0; r < RUNS; r++)); do
  rm -rf "$WORK/imgroot"/* "$WORK/thumbs"/*
  (cd "$WORK/photos" && timed "$WORK/img-ours.times" "$WORK/img-ours.out" "$BENCH" images "$WORK/imgroot" *.jpg 2>>"$WORK/img-ours.us")
  (cd "$WORK/photos" && timed "$WORK/img-peer.times" "$WORK/img-peer.out" \
    vipsthumbnail -s 1920 -o "$WORK/thumbs/%s.jpg[Q=75]" *.jpg)
done
echo "== $PHOTOS photos of 6000 x 4000 to 1920 px JPEG, $RUNS rounds"
echo "outputs: ours $(cut -d' ' -f2 "$WORK/img-ours.out"), vipsthumbnail $(ls "$WORK/thumbs" | wc -l)"
report "vesk-workbench images" "$WORK/img-ours.times"
report "vipsthumbnail" "$WORK/img-peer.times"
ratios "$WORK/img-ours.times" "$WORK/img-peer.times"
inside "$WORK/img-ours.us" "$WORK/img-peer.times"
rm -rf "$WORK/photos" "$WORK/imgroot" "$WORK/thumbs"

# --- PDF merge --------------------------------------------------------------------
mkdir -p "$WORK/pdfroot"
"$BENCH" pdfs "$WORK/pdfs" "$PDFS" $((200 / PDFS))
for ((r = 0; r < RUNS; r++)); do
  rm -rf "$WORK/pdfroot"/* "$WORK/peer.pdf"
  (cd "$WORK/pdfs" && timed "$WORK/pdf-ours.times" "$WORK/pdf-ours.out" "$BENCH" merge "$WORK/pdfroot" *.pdf 2>>"$WORK/pdf-ours.us")
  (cd "$WORK/pdfs" && timed "$WORK/pdf-peer.times" "$WORK/pdf-peer.out" qpdf --empty --pages *.pdf -- "$WORK/peer.pdf")
done
echo "== $PDFS PDFs of $((200 / PDFS)) pages merged, $RUNS rounds"
echo "pages: ours $(qpdf --show-npages "$(cut -d' ' -f1 "$WORK/pdf-ours.out")/Pemmo-Merged.pdf"), qpdf $(qpdf --show-npages "$WORK/peer.pdf")"
report "vesk-workbench merge" "$WORK/pdf-ours.times"
report "qpdf --empty --pages" "$WORK/pdf-peer.times"
ratios "$WORK/pdf-ours.times" "$WORK/pdf-peer.times"
inside "$WORK/pdf-ours.us" "$WORK/pdf-peer.times"
echo "load: $(uptime)"
