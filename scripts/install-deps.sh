#!/usr/bin/env bash
# Installs the Debian packages Morvale needs, and only those that are missing.
#   scripts/install-deps.sh play    what building and playing the game needs
#   scripts/install-deps.sh build   that, and what building the tests and benchmarks needs
#   scripts/install-deps.sh [test]  all of it, with the tools the tests and checks run (the default)
# When another installer holds the package manager's lock (a fresh machine often runs one at
# boot), it waits for it, up to MORVALE_APT_WAIT seconds (default 900).
set -euo pipefail

group=${1:-test}

play_packages=(
  build-essential cmake pkg-config ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  # text: SDL2_ttf with DejaVu Sans (Latin, Cyrillic) and WenQuanYi Micro Hei (Chinese)
  libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei
  libbox2d-dev nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev
)
build_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
)
test_packages=(
  # the real .NET BinaryFormatter, for the save file round-trip tests
  mono-mcs mono-runtime
  # the real window on a virtual display (xvfb-run needs xauth), a mouse and keys on it, its pictures
  xvfb xauth xdotool imagemagick python3
  # the desktop entry's and the AppStream file's checkers
  desktop-file-utils appstream
  # the formatting check against the committed .clang-format
  clang-format
)

case "$group" in
  play) packages=("${play_packages[@]}") ;;
  build) packages=("${play_packages[@]}" "${build_packages[@]}") ;;
  test | all) packages=("${play_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [play|build|test]" >&2
    exit 2
    ;;
esac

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
wait_limit=${MORVALE_APT_WAIT:-900}

# apt-get, again and again while another installer holds the lock (the lists' lock during an
# update, dpkg's during an install); any other failure ends the script.
apt_get() {
  local waited=0 said=0 log status
  log=$(mktemp)
  while true; do
    status=0
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -eq 0 ]; then
      rm -f "$log"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to lock|is another process using it' "$log" ||
      [ "$waited" -ge "$wait_limit" ]; then
      rm -f "$log"
      return "$status"
    fi
    if [ "$said" -eq 0 ]; then
      echo "install-deps: another installer holds the package manager's lock; waiting for it" >&2
      said=1
    fi
    sleep 10
    waited=$((waited + 10))
  done
}

echo "install-deps: installing ${missing[*]}" >&2
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
