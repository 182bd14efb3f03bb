#!/usr/bin/env bash
# Draws the art (draw_art.py), builds the contact-sheet tool and writes one sheet per group of
# sprites into build/art-sheets/ (or the folder given as $1), plus scene.png, a made-up stretch of
# battlefield at 540 x 960. Look at the PNGs afterwards.
#   bash scripts/art/contact_sheet.sh [OUT_DIR] [PREFIX...]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/art-sheets}
shift || true
mkdir -p "$out"
python3 scripts/art/draw_art.py assets/art
tool="$out/contact_sheet"
if [ ! -x "$tool" ] || [ scripts/art/contact_sheet.cpp -nt "$tool" ]; then
  c++ -std=c++20 -O1 -Wall -Wextra scripts/art/contact_sheet.cpp -o "$tool" \
    $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
fi
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=(ground spot obstacle decoration tower hut wall building marker enemy worker projectile fx loot
          indicator storm Icons/Upgrades Icons/Quests ui missing)
fi
status=0
for g in "${groups[@]}"; do
  SDL_VIDEODRIVER=dummy "$tool" assets/art "$out/$(echo "$g" | tr '/' '_').png" "$g" || status=1
done
# And a made-up stretch of battlefield at phone size, to judge the art together.
SDL_VIDEODRIVER=dummy "$tool" --scene assets/art "$out/scene.png" 540 || status=1
exit $status
