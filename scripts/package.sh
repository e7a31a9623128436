#!/usr/bin/env bash
# Lays out the application bundle that the self-update can replace:
#   OUT/Vesk.app/Contents/Info.plist
#   OUT/Vesk.app/Contents/MacOS/vesk, vesk-finder
#   OUT/Vesk.app/Contents/lib/   shared libraries the program needs that no
#                                system package provides (none on a plain Debian)
#   OUT/Vesk.app/Contents/lib/vesk/  the modules it loads on first use
#
#   bash scripts/package.sh [OUT]        (OUT: build/package)
#
# Settings, all optional:
#   SHORT_VERSION, BUILD_NUMBER  the version texts of Info.plist; the build's
#                                (CMake: VESK_SHORT_VERSION, VESK_APP_BUILD) by default
#   UPDATE_URL                   "VeskUpdateURL": the update manifest's address (https)
#   SIGNING_KEY                  an Ed25519 key (PEM) to sign the bundle with; without
#                                one the bundle is unsigned, and an unsigned build
#                                installs no update
#   PROGRAM                      the program to lay out (build/vesk); not rebuilt when given
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
OUT="${1:-$BUILD_DIR/package}"
if [ -z "${PROGRAM:-}" ]; then
  bash scripts/build.sh vesk vesk-finder vesk-sign-bundle >/dev/null
  PROGRAM="$BUILD_DIR/vesk"
fi
[ -n "${SIGNING_KEY:-}" ] && [ ! -x "$BUILD_DIR/vesk-sign-bundle" ] && bash scripts/build.sh vesk-sign-bundle >/dev/null

cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; }
SHORT_VERSION="${SHORT_VERSION-$(cached VESK_SHORT_VERSION)}"
BUILD_NUMBER="${BUILD_NUMBER-$(cached VESK_APP_BUILD)}"
xml() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' <<<"$1"; }

APP="$OUT/Vesk.app"
rm -rf "$APP"
mkdir -p "$APP/Contents/MacOS" "$APP/Contents/lib"
cp "$PROGRAM" "$APP/Contents/MacOS/vesk"
[ -x "$BUILD_DIR/vesk-finder" ] && cp "$BUILD_DIR/vesk-finder" "$APP/Contents/MacOS/vesk-finder"
# The modules the program loads on first use (text recognition, the calendar,
# HEIC, sounds, PDF) lie in Contents/lib/vesk.
if compgen -G "$BUILD_DIR/modules/*.so" >/dev/null; then
  mkdir -p "$APP/Contents/lib/vesk"
  cp "$BUILD_DIR"/modules/*.so "$APP/Contents/lib/vesk/"
fi

# Libraries from outside the system's folders travel with the program; it
# finds them through its run path ($ORIGIN/../lib).
if ldd "$PROGRAM" >/dev/null 2>&1; then
  ldd "$PROGRAM" | awk '$3 ~ /^\// { print $3 }' | while read -r lib; do
    case "$lib" in
      /lib/* | /usr/lib/* | /lib64/* | /usr/lib64/*) ;;
      *) cp -L "$lib" "$APP/Contents/lib/" ;;
    esac
  done
fi

{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'
  echo '<plist version="1.0"><dict>'
  echo '  <key>CFBundleIdentifier</key><string>com.zemu.dravelin</string>'
  echo '  <key>CFBundleName</key><string>Pemmo</string>'
  echo '  <key>CFBundleExecutable</key><string>vesk</string>'
  [ -n "$SHORT_VERSION" ] && echo "  <key>CFBundleShortVersionString</key><string>$(xml "$SHORT_VERSION")</string>"
  [ -n "$BUILD_NUMBER" ] && echo "  <key>CFBundleVersion</key><string>$(xml "$BUILD_NUMBER")</string>"
  [ -n "${UPDATE_URL:-}" ] && echo "  <key>VeskUpdateURL</key><string>$(xml "$UPDATE_URL")</string>"
  echo '</dict></plist>'
} >"$APP/Contents/Info.plist"

if [ -n "${SIGNING_KEY:-}" ]; then
  "$BUILD_DIR/vesk-sign-bundle" "$APP" "$SIGNING_KEY"
fi
echo "$APP"
