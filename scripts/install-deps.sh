#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing Glyphveil needs on Debian 12 (skips what is there).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3 chromium chromium-driver python3-selenium xvfb xauth fonts-vlgothic
  qt6-translations-l10n python3-html5lib librsvg2-bin
  xclip xdotool x11-utils trayer libx11-dev
  libwayland-dev libwayland-bin qt6-wayland
  sway xwayland wl-clipboard dbus-daemon x11-xserver-utils
  desktop-file-utils appstream dpkg-dev file
  lintian devscripts clang-format git
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
