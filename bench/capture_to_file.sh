#!/usr/bin/env bash
# The capture studio beside the common tools:
#   screen to file: the whole screen of a WIDTH × HEIGHT Xvfb (showing a
#       photo-like picture) read and written as PNG by `vesk-capture screen`
#       (the region capture's grab and writer) against `scrot` and
#       ImageMagick's `import -window root`
#   flatten + text: a MEGAPIXELS page of text decoded, its marks burnt in and
#       recognised (chi_sim+eng) by `vesk-capture flatocr`, against the
#       `tesseract` command on the flattened file
# Prints the best of RUNS times and the ratios (below 1: ours takes less).
#   WIDTH=2560 HEIGHT=1600 RUNS=5 OCR_RUNS=3 bash bench/capture_to_file.sh
set -euo pipefail
cd "$(dirname "$0")/.."
WIDTH="${WIDTH:-2560}"
HEIGHT="${HEIGHT:-1600}"
RUNS="${RUNS:-5}"
OCR_RUNS="${OCR_RUNS:-3}"
BUILD_DIR="${BUILD_DIR:-build}"

source bench/timing.sh
need_tool Xvfb xvfb
need_tool scrot scrot
need_tool import imagemagick
need_tool tesseract tesseract-ocr
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j2 --target vesk-capture >/dev/null
CAPTURE="$BUILD_DIR/bench/vesk-capture"

WORK="$(mktemp -d)"
chmod 700 "$WORK"
OUT="$WORK/out"
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${WIDTH}x${HEIGHT}x24" 3>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
XWUD=""
trap 'kill $XWUD "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"
# Something to compress: a gradient with noise over the whole root window.
# Something to compress on the screen: a gradient with noise in a window
# over the whole screen (no window manager: it opens at the origin).
convert -size "${WIDTH}x${HEIGHT}" gradient:'#2a4d8f-#f0a050' -attenuate 0.4 +noise Gaussian xwd:"$WORK/backdrop.xwd"
xwud -in "$WORK/backdrop.xwd" -noclick >/dev/null 2>&1 &
XWUD=$!
sleep 1

echo "== the whole ${WIDTH} × ${HEIGHT} screen to a PNG file (best of $RUNS)"
ours=$(best "$CAPTURE" screen "$WORK/ours.png")
scrot_us=$(best scrot -o "$WORK/scrot.png")
import_us=$(best import -window root "$WORK/import.png")
printf 'vesk-capture %s (%s bytes)\tscrot %s (%s bytes)\timport %s (%s bytes)\n' \
  "$(ms "$ours")" "$(stat -c %s "$WORK/ours.png")" "$(ms "$scrot_us")" "$(stat -c %s "$WORK/scrot.png")" \
  "$(ms "$import_us")" "$(stat -c %s "$WORK/import.png")"
echo "ratio to scrot: $(ratio "$ours" "$scrot_us")   ratio to import: $(ratio "$ours" "$import_us")"

MEGAPIXELS="${MEGAPIXELS:-12}"
ocr_w=4000
ocr_h=$((MEGAPIXELS * 1000000 / ocr_w))
"$CAPTURE" gen "$WORK/page.png" "$ocr_w" "$ocr_h"
"$CAPTURE" flatten "$WORK/page.png" "$WORK/flat.png"
echo "== a ${ocr_w} × ${ocr_h} page: flatten and recognise (best of $OCR_RUNS, taken in turns)"
# In turns, so that a change in the machine's load falls on both.
ours="" tess_us=""
for ((r = 0; r < OCR_RUNS; r++)); do
  t=$(RUNS=1 OUT="$WORK/ours.txt" best "$CAPTURE" flatocr "$WORK/page.png")
  if [ -z "$ours" ] || [ "$t" -lt "$ours" ]; then ours=$t; fi
  t=$(RUNS=1 OUT="$WORK/tess.txt" best tesseract "$WORK/flat.png" - -l chi_sim+eng)
  if [ -z "$tess_us" ] || [ "$t" -lt "$tess_us" ]; then tess_us=$t; fi
done
printf 'vesk-capture flatocr %s (%s lines)\ttesseract %s (%s lines)\n' "$(ms "$ours")" \
  "$(grep -c . "$WORK/ours.txt" || true)" "$(ms "$tess_us")" "$(grep -c . "$WORK/tess.txt" || true)"
echo "ratio to tesseract: $(ratio "$ours" "$tess_us")"
