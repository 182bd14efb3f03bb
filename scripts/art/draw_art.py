#!/usr/bin/env python3
"""Draws every sprite of Morvale into assets/art/ (one SVG per visual id).

Conventions the renderer relies on:
- 100 SVG units are one world unit; a tile is 70 wide, a segment row 100 tall.
- A sprite is drawn centred on its object's position. Whatever stands on the ground (towers,
  huts, walls, figures, obstacles, bags) has its footprint, the centre of its shadow ellipse,
  on the canvas centre, so its body rises above the centre.
- Figures face right; the renderer mirrors them for the left. Projectiles and flames point
  right (angle 0) and are turned by their transform.

    python3 scripts/art/draw_art.py [ART_DIR]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg_kit import *  # noqa: E402,F401,F403
from svg_kit import Svg  # noqa: E402

import art_world  # noqa: E402
import art_figures  # noqa: E402
import art_icons  # noqa: E402


# Room round the figures, so hair, barrels, smoke and tails stay on the canvas. The margin is
# the same on every side, so the footprint stays on the canvas centre, and the same for every
# sprite of a group, so their frames and halves stack.
MARGINS = [("enemy/", 14), ("tower/", 4), ("hut/", 6), ("worker/", 4), ("loot/", 4),
           ("building/", 4), ("decoration/", 4), ("projectile/nuke_shadow", 5)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")
    sprites = {}
    for module in (art_world, art_figures, art_icons):
        for sid, svg in module.sprites().items():
            assert sid not in sprites, sid
            sprites[sid] = svg
    for sid, svg in sprites.items():
        for prefix, margin in MARGINS:
            if sid.startswith(prefix) and sid != "tower/range":
                svg.margin = margin
                break
    written = 0
    for sid, svg in sorted(sprites.items()):
        path = os.path.join(out, sid + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = svg.text() if isinstance(svg, Svg) else svg
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old != text:
            with open(path, "w") as f:
                f.write(text)
            written += 1
    print("%d sprites, %d written" % (len(sprites), written))


if __name__ == "__main__":
    main()
