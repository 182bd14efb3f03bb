#!/usr/bin/env bash
# Takes the pictures of the AppStream metainfo (packaging/screenshots/) with the game itself:
# its gallery, in English, at 540 x 960, on a fresh save after a minute of the bot's play.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/morvale" --headless --autoplay --seed 3 --seconds 60 --data-dir "$work/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/morvale" --gallery "$work/gallery" --data-dir "$work/data" \
  --window 540x960
mkdir -p packaging/screenshots
for view in hud tower library; do
  cp "$work/gallery/en-$view.png" "packaging/screenshots/$view.png"
done
echo "packaging/screenshots: $(ls packaging/screenshots | tr '\n' ' ')"
