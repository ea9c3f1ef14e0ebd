#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when they are missing.
# Safe to run again: it asks apt only for what is not installed yet.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkgconf ccache git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libboost-dev libssl-dev libsqlite3-dev
  libfribidi-dev libharfbuzz-dev libcurl4-openssl-dev libzip-dev libpugixml-dev libxlsxwriter-dev
  libfontconfig-dev fontconfig libicu-dev
  fonts-noto-core fonts-noto-color-emoji fonts-wqy-microhei
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-cairo
)
# Only for making content and for looking at a real window; not needed to build or test.
EXTRA_PACKAGES=(xvfb xauth x11-apps imagemagick sox libsox-fmt-mp3 lame)

want=("${PACKAGES[@]}")
if [[ "${1:-}" == "--extras" ]]; then want+=("${EXTRA_PACKAGES[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
