#!/usr/bin/env bash
# Installs what Vesk needs to build, test and run on Debian 12. Safe to run again:
# it asks apt only for packages that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format lld
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-private-dev
  qt6-declarative-dev-tools qt6-5compat-dev qt6-svg-dev qt6-charts-dev qt6-pdf-dev qt6-shadertools-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev qt6-httpserver-dev qt6-websockets-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtquick-dialogs qml6-module-qtquick-shapes
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qt5compat-graphicaleffects
  qml6-module-qtcharts qml6-module-qttest qml6-module-qtquick-pdf qml6-module-qt-labs-platform qml6-module-qtcore
  qml6-module-qt-labs-folderlistmodel
  qt6-qpa-plugins qt6-image-formats-plugins qt6-image-formats-plugin-pdf libqt6svg6
  libgtest-dev libgmock-dev googletest libbenchmark-dev openssl
  libplist-dev libarchive-dev libssl-dev libicu-dev libxxhash-dev
  libheif-dev libexiv2-dev libsimdjson-dev libqpdf-dev
  libtesseract-dev tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim scrot x11-apps imagemagick
  qpdf libarchive-tools libvips-tools
  libxcb-keysyms1-dev libxcb1-dev libxcb-screensaver0-dev libxcb-xinput-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-ewmh-dev
  fonts-noto-cjk fonts-noto-core fonts-noto-color-emoji adwaita-icon-theme
  xvfb xauth dbus-x11 policykit-1 zsh xclip openbox
  dbus-daemon python3-dbusmock xdotool x11-xserver-utils
  libmount-dev libudev-dev lsof
  libnvme-dev fio
  libglib2.0-dev libglib2.0-bin
  xdg-utils
  libpulse-dev pulseaudio
  libcanberra-dev libecal2.0-dev evolution-data-server python3-gi
  libhidapi-dev libxcb-shm0-dev libopencv-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
