#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Morvale need,
# and only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ca-certificates
  libsdl2-dev libsdl2-image-dev
  libbox2d-dev
  # text: SDL2_ttf with DejaVu Sans (Latin, Cyrillic) and WenQuanYi Micro Hei (Chinese)
  libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei
  libsdl2-mixer-dev
  nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  # the real .NET BinaryFormatter, for the save file round-trip tests
  mono-mcs mono-runtime
  # scripts/play-check.sh: a virtual display, a mouse and keys on it, its pictures, its check
  xvfb xdotool imagemagick python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
