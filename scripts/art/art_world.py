"""The battlefield: ground, spots, obstacles, decorations, towers, huts, walls, storm."""

from svg_kit import *  # noqa: F401,F403
from svg_kit import Svg, grey

TILE_W, ROW_H = 70, 100


# ---- Ground ------------------------------------------------------------------------------------

def _ripples(s, base, marks, seed_pts):
    for (x, y, w) in seed_pts:
        s.add(P("M%s,%s q%s,-3 %s,0" % (x, y, w / 2, w), None, stroke=marks, sw=1.3, op=0.55))


def ground_sand():
    s = Svg(TILE_W, ROW_H)
    s.add(R(0, 0, TILE_W, ROW_H, SAND, stroke=None))
    _ripples(s, SAND, SAND_MID, [(8, 18, 20), (38, 30, 22), (14, 58, 18), (40, 78, 20), (6, 90, 14)])
    for (x, y, r) in [(52, 12, 1.4), (25, 44, 1.1), (58, 62, 1.6), (30, 88, 1.2)]:
        s.add(C(x, y, r, SAND_SHADE, stroke=None, op=0.7))
    return s


def ground_meadow():
    s = ground_sand()
    grass, grass_d = "#B3A650", "#7F7A34"
    for (x, y) in [(14, 26), (50, 48), (22, 80), (58, 86)]:
        s.add(P("M%s,%s l-4,-7 M%s,%s l0,-9 M%s,%s l4,-7" % (x, y, x, y, x, y), None,
                stroke=grass_d, sw=2.4))
        s.add(P("M%s,%s l-4,-7 M%s,%s l0,-9 M%s,%s l4,-7" % (x, y, x, y, x, y), None,
                stroke=grass, sw=1.2))
    s.add(E(40, 16, 6, 2.5, "#C9B25C", stroke=None, op=0.5))
    return s


def ground_rocks():
    s = Svg(TILE_W, ROW_H)
    s.add(R(0, 0, TILE_W, ROW_H, mix(SAND, SAND_MID, 0.55), stroke=None))
    _ripples(s, SAND_MID, SAND_SHADE, [(10, 22, 18), (40, 52, 20), (12, 84, 18)])
    for (x, y, rx, ry) in [(50, 18, 4, 2.6), (20, 40, 3, 2), (56, 70, 5, 3), (30, 90, 3, 2),
                           (8, 62, 2.5, 1.7)]:
        s.add(E(x, y + 1, rx, ry * 0.8, SAND_SHADE, stroke=None, op=0.7))
        s.add(E(x, y, rx, ry, ROCK, sw=0.8))
        s.add(E(x - rx * 0.3, y - ry * 0.35, rx * 0.4, ry * 0.3, light(ROCK), stroke=None))
    return s


def ground_ruins():
    s = ground_sand()
    stone = "#CDB07A"
    for (x, y, w, h) in [(6, 10, 22, 14), (30, 12, 16, 12), (10, 64, 18, 12), (44, 60, 20, 16),
                         (48, 30, 14, 10)]:
        s.add(R(x, y, w, h, stone, rx=2, stroke=SAND_SHADE, sw=1.0))
        s.add(LINE(x + 2, y + h - 2, x + w - 3, y + h - 2, mix(stone, SAND_SHADE, 0.5), 0.8))
    return s


def ground_row(tile_fn):
    """A whole row of seven tiles, every other one mirrored so the row does not look stamped.
    The tiles' ground colour is laid once under the whole row, so no seam shows between tiles."""
    s = Svg(7 * TILE_W, ROW_H)
    base = tile_fn().body[0]
    s.add(G([base], sx=7, sy=1))
    for i in range(7):
        tile = tile_fn()
        assert not tile.defs
        tile.body = tile.body[1:]
        if i % 2:
            s.add(G(tile.body, tx=TILE_W * (i + 1), sx=-1, sy=1))
        else:
            s.add(G(tile.body, tx=TILE_W * i))
    return s


def ground_edge(left):
    s = Svg(60, ROW_H)
    grad = s.linear([(0, ROCK_DARK, 1), (0.55, ROCK, 1), (1, SAND_SHADE, 1)],
                    x1=0 if left else 1, x2=1 if left else 0, y1=0, y2=0)
    s.add(R(0, 0, 60, ROW_H, grad, stroke=None))
    rim = 52 if left else 8
    for (y, r) in [(8, 5), (26, 6), (44, 4.5), (60, 6), (78, 5), (94, 4)]:
        x = rim + (-2 if (y // 10) % 2 else 2)
        s.add(E(x, y, r + 2, r, ROCK, sw=1.0))
        s.add(E(x - 1, y - 1.5, r * 0.5, r * 0.35, light(ROCK, 0.3), stroke=None))
    for (y, x) in [(15, 18), (50, 30), (85, 14)]:
        xx = x if left else 60 - x
        s.add(P("M%s,%s l6,4 l-3,6" % (xx, y), None, stroke=dark(ROCK_DARK, 0.3), sw=1.0))
    return s


def ground_base_line():
    s = Svg(490, 40)
    s.add(R(0, 16, 490, 10, SAND_SHADE, stroke=None, op=0.6))
    for i in range(14):
        x = 4 + i * 35
        col = DANGER if i % 2 == 0 else WHITE
        s.add(R(x, 12, 27, 12, col, rx=2, sw=1.2))
        s.add(R(x + 2, 25, 4, 9, ROCK_DARK, stroke=None))
        s.add(R(x + 21, 25, 4, 9, ROCK_DARK, stroke=None))
        s.add(P("M%s,24 l8,-12 M%s,24 l8,-12" % (x + 6, x + 16), None,
                stroke=WHITE if col == DANGER else DANGER, sw=3, op=0.9))
    return s


def ground_locked():
    s = Svg(TILE_W, ROW_H)
    s.add(R(0, 0, TILE_W, ROW_H, SLATE, stroke=None, op=0.5))
    for i in range(-3, 6):
        s.add(LINE(i * 20, 100, i * 20 + 70, 0, "#000000", 3, op=0.12))
    return s


# ---- Spots ------------------------------------------------------------------------------------

def spot_free():
    s = Svg(64, 40)
    s.add(E(32, 21, 28, 13, SAND_SHADE, stroke=None, op=0.35))
    s.add(E(32, 20, 27, 12, "#EFD9A6", stroke=WHITE, sw=1.6, dash="5,3"))
    s.add(R(29, 13, 6, 14, ACCENT, rx=2, stroke=dark(ACCENT), sw=0.9))
    s.add(R(22, 17, 20, 6, ACCENT, rx=2, stroke=dark(ACCENT), sw=0.9))
    s.add(R(30, 14, 4, 12, ACCENT, rx=1.5, stroke=None))
    return s


def spot_occupied():
    s = Svg(64, 40)
    s.add(E(32, 22, 29, 13, SAND_SHADE, stroke=None, op=0.4))
    s.add(E(32, 21, 27, 12, "#BFAE8A", sw=1.2))
    s.add(E(32, 19, 24, 10, "#D5C6A2", stroke=None))
    for a in (-14, 0, 14):
        s.add(LINE(32 + a, 11, 32 + a * 1.2, 30, mix("#BFAE8A", ROCK_DARK, 0.4), 0.8, op=0.7))
    return s


def spot_destroyed():
    s = Svg(70, 44)
    burn = s.radial([(0, "#1A1410", 1), (0.55, "#3B2A1E", 0.95), (0.8, "#6B4A2E", 0.7),
                     (1, "#6B4A2E", 0)])
    s.add(E(35, 23, 34, 19, burn, stroke=None))
    s.add(E(35, 24, 20, 10, "#14100C", stroke="#4A3422", sw=1.5))
    s.add(E(33, 22, 12, 5, "#2A2018", stroke=None))
    for (x, y, r) in [(10, 18, 3), (58, 14, 2.5), (62, 30, 3.2), (14, 34, 2.4), (44, 8, 2)]:
        s.add(POLY([(x - r, y + r * 0.6), (x, y - r), (x + r, y + r * 0.4)], ROCK, sw=0.8))
    for (x, y) in [(26, 27), (42, 25), (36, 20)]:
        s.add(C(x, y, 1.3, DANGER, stroke=None))
        s.add(C(x, y, 0.6, GOLD, stroke=None))
    return s


# ---- Obstacles (70 x 100, footprint on the centre) and decorations (50 x 40) -----------------

def _shrub(s, cx, cy, scale=1.0):
    leaf, leaf_d = "#8E9A3E", "#5F6A26"
    s.shadow(cx + 2, cy + 2, 22 * scale, 7 * scale)
    s.add(limb([(cx, cy), (cx - 2, cy - 14 * scale)], WOOD, 2.4, 0.8))
    for (dx, dy, r) in [(-10, -16, 9), (9, -17, 10), (0, -26, 11), (-3, -12, 7)]:
        s.add(C(cx + dx * scale, cy + dy * scale, r * scale, leaf, stroke=leaf_d, sw=1.2))
    s.add(C(cx - 4 * scale, cy - 30 * scale, 4 * scale, light(leaf, 0.3), stroke=None))
    s.add(C(cx + 6 * scale, cy - 21 * scale, 3 * scale, light(leaf, 0.3), stroke=None))


def _cactus(s, cx, cy, h=40):
    green, green_d = "#6E9A45", "#3F5E26"
    s.shadow(cx + 3, cy + 2, 16, 5)
    s.add(P("M%s,%s v-%s a7,7 0 0 1 14,0 v%s z" % (cx - 7, cy, h - 7, h - 7), green,
            stroke=green_d, sw=1.3))
    s.add(P("M%s,%s h-6 a4,4 0 0 1 -4,-4 v-10 a4,4 0 0 1 8,0 v6 h2 z" % (cx - 7, cy - 14),
            green, stroke=green_d, sw=1.3))
    s.add(P("M%s,%s h6 a4,4 0 0 0 4,-4 v-14 a4,4 0 0 0 -8,0 v10 h-2 z" % (cx + 7, cy - 20),
            green, stroke=green_d, sw=1.3))
    s.add(LINE(cx - 2, cy - 3, cx - 2, cy - h + 4, light(green, 0.3), 1.4))
    s.add(C(cx, cy - h + 1, 2.4, "#F08AA0", sw=0.8))


def _boulder(s, cx, cy, w, h, col=ROCK):
    s.shadow(cx + 3, cy + 1, w * 0.62, h * 0.22)
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        cx - w / 2, cy, cx - w / 2, cy - h * 0.8, cx - w * 0.1, cy - h, cx + w * 0.15, cy - h,
        cx + w * 0.5, cy - h * 0.95, cx + w * 0.55, cy - h * 0.2, cx + w / 2, cy))
    s.add(P(d, col, sw=1.4))
    s.add(P("M%s,%s C%s,%s %s,%s %s,%s" % (cx - w * 0.3, cy - h * 0.55, cx - w * 0.25,
                                           cy - h * 0.85, cx, cy - h * 0.92, cx + w * 0.12,
                                           cy - h * 0.9), None, stroke=light(col, 0.35), sw=2.4))
    s.add(P("M%s,%s l%s,%s l%s,%s" % (cx + w * 0.1, cy - h * 0.3, w * 0.12, -h * 0.15, w * 0.08,
                                      h * 0.2), None, stroke=dark(col, 0.3), sw=1.0))
    s.add(P("M%s,%s Q%s,%s %s,%s" % (cx - w / 2 + 2, cy - 1, cx, cy + h * 0.12, cx + w / 2 - 2,
                                     cy - 1), None, stroke=dark(col, 0.25), sw=1.0, op=0.6))


def obstacle(template, variant):
    s = Svg(TILE_W, ROW_H)
    cx, cy = 35, 50
    if template == "meadow":
        if variant == 0:
            _shrub(s, cx, cy + 4, 1.1)
        else:
            _cactus(s, cx - 4, cy + 4, 42)
            _cactus(s, cx + 16, cy + 10, 24)
    elif template == "rocks":
        if variant == 0:
            _boulder(s, cx, cy + 6, 50, 40)
        else:
            _boulder(s, cx - 10, cy + 2, 30, 26, mix(ROCK, ROCK_DARK, 0.3))
            _boulder(s, cx + 12, cy + 8, 30, 30)
            _boulder(s, cx - 2, cy + 14, 18, 12, light(ROCK, 0.1))
    else:
        stone, stone_d = "#B9A488", "#6B5646"
        if variant == 0:
            s.shadow(cx + 3, cy + 4, 20, 6)
            s.add(cylinder(cx, cy - 26, cy + 4, 11, 4, stone, light(stone, 0.2),
                           stroke=stone_d))
            s.add(POLY([(cx - 11, cy - 26), (cx - 4, cy - 34), (cx + 2, cy - 28), (cx + 7, cy - 36),
                        (cx + 11, cy - 26)], light(stone, 0.2), stroke=stone_d, sw=1.2))
            for x in (-6, 0, 6):
                s.add(LINE(cx + x, cy - 22, cx + x, cy + 5, stone_d, 0.9, op=0.6))
            s.add(R(cx - 15, cy, 30, 6, stone, rx=1.5, stroke=stone_d, sw=1.2))
            s.add(POLY([(cx + 14, cy + 10), (cx + 24, cy + 6), (cx + 26, cy + 12)], stone,
                       stroke=stone_d, sw=1.0))
        else:
            s.shadow(cx + 3, cy + 6, 28, 7)
            for (x, y, w, h) in [(-26, -6, 18, 12), (-8, -6, 18, 12), (10, -6, 16, 12),
                                 (-18, -18, 18, 12), (0, -18, 16, 12), (-12, -30, 14, 12)]:
                s.add(R(cx + x, cy + y, w, h, stone, rx=1.5, stroke=stone_d, sw=1.2))
                s.add(LINE(cx + x + 2, cy + y + 2.5, cx + x + w - 3, cy + y + 2.5,
                           light(stone, 0.35), 1.2))
            s.add(R(cx + 16, cy + 6, 10, 6, stone, rx=1.5, stroke=stone_d, sw=1.0))
    return s


def decoration(template, variant):
    s = Svg(50, 40)
    cx, cy = 25, 20
    if template == "meadow":
        if variant == 0:
            grass, grass_d = "#B3A650", "#7F7A34"
            s.shadow(cx, cy + 1, 12, 3.5)
            for (dx, h, lean) in [(-6, 10, -4), (-2, 14, -1), (2, 12, 2), (6, 9, 5)]:
                s.add(P("M%s,%s q%s,%s %s,%s" % (cx + dx, cy, lean * 0.2, -h * 0.6, lean, -h),
                        None, stroke=grass_d, sw=2.6))
                s.add(P("M%s,%s q%s,%s %s,%s" % (cx + dx, cy, lean * 0.2, -h * 0.6, lean, -h),
                        None, stroke=grass, sw=1.2))
        elif variant == 1:
            s.shadow(cx, cy + 1, 12, 3.5)
            for (dx, dy, col) in [(-6, -6, "#F08AA0"), (4, -9, GOLD), (7, -3, "#F08AA0")]:
                s.add(LINE(cx + dx, cy, cx + dx, cy + dy, "#6E7A34", 1.2))
                for a in range(5):
                    import math
                    ang = math.radians(a * 72)
                    s.add(C(cx + dx + 2.2 * math.cos(ang), cy + dy + 2.2 * math.sin(ang), 1.6,
                            col, sw=0.5))
                s.add(C(cx + dx, cy + dy, 1.2, "#FFF1B8", stroke=None))
        else:
            s.shadow(cx, cy + 1, 13, 3)
            s.add(limb([(cx - 12, cy), (cx - 2, cy - 4), (cx + 10, cy - 2)], WOOD, 2.2, 0.7))
            s.add(limb([(cx - 2, cy - 4), (cx + 2, cy - 10)], WOOD, 1.6, 0.6))
    elif template == "rocks":
        if variant == 0:
            for (x, y, r) in [(-8, 2, 4), (3, 0, 5), (10, 4, 3)]:
                s.add(E(cx + x + 1, cy + y + 1.5, r + 1, r * 0.5, SAND_SHADE, stroke=None,
                        op=0.5))
                s.add(E(cx + x, cy + y - r * 0.3, r, r * 0.7, ROCK, sw=1.0))
                s.add(E(cx + x - r * 0.3, cy + y - r * 0.6, r * 0.35, r * 0.22, light(ROCK, 0.4),
                        stroke=None))
        elif variant == 1:
            _boulder(s, cx, cy + 4, 22, 16)
        else:
            bone = "#F1E6CC"
            s.shadow(cx, cy + 3, 14, 3.5)
            s.add(P("M%s,%s c-8,0 -10,-12 0,-13 c10,1 8,13 0,13 z" % (cx, cy + 2), bone,
                    stroke="#A8987A", sw=1.1))
            s.add(C(cx - 3, cy - 6, 2, "#5A4A3A", stroke=None))
            s.add(C(cx + 3, cy - 6, 2, "#5A4A3A", stroke=None))
            s.add(P("M%s,%s q-8,-3 -12,-10 M%s,%s q8,-3 12,-10" % (cx - 5, cy - 9, cx + 5, cy - 9),
                    None, stroke="#A8987A", sw=2.6))
            s.add(P("M%s,%s q-8,-3 -12,-10 M%s,%s q8,-3 12,-10" % (cx - 5, cy - 9, cx + 5, cy - 9),
                    None, stroke=bone, sw=1.4))
    else:
        clay, clay_d = "#C77A4A", "#7E4526"
        if variant == 0:
            s.shadow(cx, cy + 2, 12, 3.5)
            s.add(P("M%s,%s c-8,0 -9,-6 -6,-12 l2,-4 h8 l2,4 c3,6 2,12 -6,12 z" % (cx, cy + 2),
                    clay, stroke=clay_d, sw=1.2))
            s.add(R(cx - 5, cy - 16, 10, 3, light(clay, 0.2), rx=1, stroke=clay_d, sw=1.0))
            s.add(P("M%s,%s l4,3 l-2,4" % (cx + 3, cy - 8), None, stroke=clay_d, sw=1.0))
        elif variant == 1:
            stone, stone_d = "#B9A488", "#6B5646"
            s.shadow(cx, cy + 2, 14, 3.5)
            s.add(R(cx - 12, cy - 6, 14, 8, stone, rx=1.2, stroke=stone_d, sw=1.1))
            s.add(R(cx + 1, cy - 3, 11, 6, stone, rx=1.2, stroke=stone_d, sw=1.1))
        else:
            stone, stone_d = "#B9A488", "#6B5646"
            s.shadow(cx, cy + 2, 12, 3.5)
            s.add(cylinder(cx, cy - 8, cy + 1, 8, 3, stone, light(stone, 0.2), stroke=stone_d))
            s.add(POLY([(cx - 8, cy - 8), (cx - 3, cy - 12), (cx + 2, cy - 9), (cx + 8, cy - 8)],
                       light(stone, 0.2), stroke=stone_d, sw=1.0))
    return s


# ---- Towers (80 x 160, footprint at 40, 80) ------------------------------------------------

TW, TH, TX, TY = 80, 160, 40, 80
BODY_TOP = 44
BANDS = {"normal": WHITE, "sniper": TEAL, "gunner": GOLD, "bomber": DANGER}


def _cracks(shapes, pts_list, col="#1C2430"):
    for pts in pts_list:
        shapes.append(PL(pts, col, 1.3))


def _smoke(shapes, x, y, k=1.0):
    shapes.append(C(x, y, 5 * k, "#6E6A66", stroke="#4A4744", sw=0.9, op=0.85))
    shapes.append(C(x + 5 * k, y - 6 * k, 6.5 * k, "#85807B", stroke="#5A5652", sw=0.9, op=0.8))
    shapes.append(C(x + 1 * k, y - 14 * k, 7.5 * k, "#9C9792", stroke="#6E6A66", sw=0.9, op=0.7))


def tower_bottom(kind, damaged=False, door="closed", scaffold=False):
    sh = []
    band = BANDS[kind]
    sh.append(("shadow", TX + 3, TY + 3, 32, 10))
    # Stone footing and the blue body.
    sh.append(cylinder(TX, TY - 4, TY + 2, 28, 9, ROCK, light(ROCK, 0.15)))
    sh.append(cylinder(TX, BODY_TOP, TY - 4, 22, 8, BLUE, TEAL))
    sh.append(R(TX - 18, BODY_TOP + 4, 5, TY - BODY_TOP - 9, light(BLUE, 0.25), rx=2.5,
                stroke=None, op=0.8))
    sh.append(R(TX + 13, BODY_TOP + 4, 5, TY - BODY_TOP - 8, dark(BLUE, 0.2), rx=2.5, stroke=None,
                op=0.7))
    # Trim band in the colour of the tower's kind.
    sh.append(P("M%s,%s A22,8 0 0 0 %s,%s" % (TX - 22, BODY_TOP + 6, TX + 22, BODY_TOP + 6), None,
                stroke=dark(band, 0.35), sw=5.2, lc="butt"))
    sh.append(P("M%s,%s A22,8 0 0 0 %s,%s" % (TX - 22, BODY_TOP + 6, TX + 22, BODY_TOP + 6), None,
                stroke=band, sw=3.2, lc="butt"))
    # Rim stones on the top.
    for dx in (-18, -9, 0, 9, 18):
        y = BODY_TOP + 8 * (1 - (dx / 22.0) ** 2) ** 0.5
        sh.append(R(TX + dx - 3, y - 5, 6, 5, WHITE, rx=1, stroke=dark(WHITE, 0.4), sw=0.9))
    # Window slit.
    sh.append(R(TX - 2, BODY_TOP + 13, 4, 7, GOLD if door != "empty" else "#20242A", rx=2,
                stroke=dark(BLUE, 0.4), sw=0.9))
    # Door.
    dd = "M%s,%s v-8 a6,6 0 0 1 12,0 v8 z" % (TX - 6, TY - 1)
    if door == "empty":
        sh.append(P(dd, "#101318", stroke=dark(BLUE, 0.5), sw=1.2))
        sh.append(P("M%s,%s l-5,2 v-11 l5,-3 z" % (TX - 6, TY - 1), "#6B5646", sw=0.9))
    else:
        sh.append(P(dd, "#7A5034", stroke="#3E2818", sw=1.2))
        sh.append(LINE(TX, TY - 13, TX, TY - 1, "#3E2818", 0.9))
        sh.append(C(TX + 3, TY - 6, 0.9, GOLD, stroke=None))
    if damaged:
        _cracks(sh, [[(TX - 14, BODY_TOP + 12), (TX - 10, BODY_TOP + 18), (TX - 13, BODY_TOP + 24),
                      (TX - 9, BODY_TOP + 30)],
                     [(TX + 12, BODY_TOP + 18), (TX + 8, BODY_TOP + 22), (TX + 11, BODY_TOP + 28)]])
        sh.append(P("M%s,%s l4,5 l5,-2 l3,5" % (TX + 8, BODY_TOP + 2), "#1C2430", stroke=None,
                    op=0.8))
        sh.append(E(TX - 8, TY - 10, 6, 4, "#20242A", stroke=None, op=0.45))
        sh.append(POLY([(TX + 24, TY + 4), (TX + 30, TY), (TX + 32, TY + 5)], WHITE, sw=0.9))
    return sh


def tower_top(kind, damaged=False):
    sh = []
    steel, steel_l = STEEL, light(STEEL, 0.3)
    y0 = BODY_TOP
    if kind == "normal":
        sh.append(R(TX - 3.5, y0 - 30, 7, 22, steel, rx=2))
        sh.append(R(TX - 4.5, y0 - 32, 9, 5, dark(steel, 0.2), rx=1.5))
        sh.append(P("M%s,%s a13,12 0 0 1 26,0 z" % (TX - 13, y0), TEAL, sw=1.3))
        sh.append(P("M%s,%s a6,5 0 0 1 8,-6" % (TX - 8, y0 - 4), None, stroke=light(TEAL, 0.5),
                    sw=2.0))
        sh.append(E(TX, y0, 13, 3.5, dark(TEAL, 0.25), stroke=None, op=0.5))
    elif kind == "sniper":
        sh.append(R(TX - 2, y0 - 44, 4, 36, steel, rx=1.5))
        sh.append(R(TX - 3.5, y0 - 46, 7, 4, dark(steel, 0.2), rx=1.2))
        sh.append(R(TX - 3, y0 - 28, 6, 4, steel_l, rx=1))
        sh.append(P("M%s,%s a11,13 0 0 1 22,0 z" % (TX - 11, y0), TEAL, sw=1.3))
        sh.append(R(TX + 6, y0 - 19, 9, 5, INK, rx=2, stroke="#000000", sw=0.8))
        sh.append(C(TX + 15, y0 - 16.5, 2, CYAN, sw=0.7))
        sh.append(P("M%s,%s a6,5 0 0 1 7,-7" % (TX - 7, y0 - 4), None, stroke=light(TEAL, 0.5),
                    sw=2.0))
    elif kind == "gunner":
        for bx in (-7, 7):
            sh.append(R(TX + bx - 3, y0 - 30, 6, 22, steel, rx=2))
            sh.append(R(TX + bx - 4, y0 - 32, 8, 4, dark(steel, 0.2), rx=1.5))
        sh.append(R(TX - 15, y0 - 14, 30, 15, TEAL, rx=5, sw=1.3))
        sh.append(R(TX - 11, y0 - 11, 10, 3, light(TEAL, 0.5), rx=1.5, stroke=None))
        for i in range(4):
            sh.append(R(TX + 4 + i * 3, y0 - 6, 2, 5, GOLD, rx=0.8, stroke=dark(GOLD), sw=0.5))
    else:  # bomber: a mortar
        sh.append(P("M%s,%s a15,9 0 0 1 30,0 z" % (TX - 15, y0 + 1), TEAL, sw=1.3))
        sh.append(G(cylinder(TX, y0 - 26, y0 - 4, 9, 4, steel, dark(steel, 0.1)),
                    rot=12, about=(TX, y0 - 6)))
        sh.append(G(E(TX, y0 - 26, 6.5, 2.8, "#0E1115", stroke=None), rot=12,
                    about=(TX, y0 - 6)))
        sh.append(G(R(TX - 10, y0 - 16, 20, 3.5, dark(steel, 0.25), rx=1.5, stroke=None), rot=12,
                    about=(TX, y0 - 6)))
        sh.append(C(TX - 10, y0 - 4, 3, DANGER, sw=0.8))
    if damaged:
        _smoke(sh, TX + 12, y0 - 10, 0.9)
        sh.append(PL([(TX - 9, y0 - 6), (TX - 5, y0 - 3), (TX - 7, y0 - 1)], "#10151C", 1.2))
    return sh


def _render(w, h, shapes):
    s = Svg(w, h)
    for item in shapes:
        if isinstance(item, tuple) and item[0] == "shadow":
            s.shadow(*item[1:])
        else:
            s.add(item)
    return s


def scaffold(shapes, kind):
    wood, wood_d = WOOD, dark(WOOD, 0.45)
    for x in (TX - 27, TX + 27):
        shapes.append(limb([(x, TY + 2), (x, 24)], wood, 2.6, 0.8))
    for x in (TX - 12, TX + 12):
        shapes.append(limb([(x, TY + 8), (x, 30)], wood, 2.4, 0.8))
    for y in (TY - 8, 56, 36):
        shapes.append(R(TX - 31, y - 2, 62, 4.5, light(wood, 0.15), rx=1, stroke=wood_d, sw=1.0))
    shapes.append(limb([(TX - 27, TY - 8), (TX - 12, 56)], wood, 1.6, 0.6))
    shapes.append(limb([(TX + 27, 56), (TX + 12, 36)], wood, 1.6, 0.6))
    # Crate of bolts and a plank pile.
    shapes.append(R(TX + 16, TY - 2, 16, 11, WOOD, rx=1, stroke=wood_d, sw=1.1))
    shapes.append(LINE(TX + 16, TY + 3.5, TX + 32, TY + 3.5, wood_d, 0.9))
    shapes.append(R(TX - 34, TY + 1, 18, 3, light(wood, 0.2), rx=1, stroke=wood_d, sw=0.9))
    shapes.append(R(TX - 32, TY - 2, 18, 3, light(wood, 0.2), rx=1, stroke=wood_d, sw=0.9))
    # Pennant in the kind's colour.
    band = BANDS[kind]
    shapes.append(LINE(TX + 27, 24, TX + 27, 10, wood_d, 1.3))
    shapes.append(POLY([(TX + 27, 10), (TX + 38, 14), (TX + 27, 18)], band, sw=1.0))


def tower_sprites():
    out = {}
    for kind in ("normal", "sniper", "gunner", "bomber"):
        base = "tower/%s/" % kind
        out[base + "bottom"] = _render(TW, TH, tower_bottom(kind))
        out[base + "bottom_damaged"] = _render(TW, TH, tower_bottom(kind, damaged=True))
        out[base + "top"] = _render(TW, TH, tower_top(kind))
        out[base + "top_damaged"] = _render(TW, TH, tower_top(kind, damaged=True))
        out[base + "active"] = _render(TW, TH, tower_bottom(kind) + tower_top(kind))
        out[base + "damaged"] = _render(TW, TH, tower_bottom(kind, True) + tower_top(kind, True))
        deserted = _render(TW, TH, tower_bottom(kind, door="empty") + tower_top(kind))
        deserted.recolor = lambda c: grey(c, 0.12)
        out[base + "deserted"] = deserted
        # Under construction: a stump of the body inside scaffolding.
        sh = [("shadow", TX + 3, TY + 3, 34, 11)]
        sh.append(cylinder(TX, TY - 4, TY + 2, 28, 9, ROCK, light(ROCK, 0.15)))
        sh.append(cylinder(TX, 62, TY - 4, 22, 8, BLUE, TEAL))
        for dx in (-14, -4, 6):
            sh.append(R(TX + dx, 56, 8, 6, WHITE, rx=1, stroke=dark(WHITE, 0.4), sw=0.9))
        scaffold(sh, kind)
        out[base + "building"] = _render(TW, TH, sh)
    r = Svg(200, 200)
    # A thin solid rim over a faint wash: the renderer fades it further for towers not chosen.
    r.add(C(100, 100, 98, TEAL, stroke=WHITE, sw=1.4, fop=0.1, op=0.9))
    r.add(C(100, 100, 96.4, None, stroke=TEAL, sw=1.0, op=0.55))
    out["tower/range"] = r
    s = Svg(30, 30)
    s.glow(15, 15, 15, GOLD, 0.7)
    s.add(POLY(star_points(15, 15, 10, 4.5), GOLD, sw=1.2))
    s.add(C(13, 12, 2, light(GOLD, 0.6), stroke=None))
    out["tower/special_ready"] = s
    s = Svg(40, 40)
    s.glow(20, 20, 20, CYAN, 0.6)
    s.add(C(20, 20, 14, None, stroke=CYAN, sw=3))
    s.add(POLY([(22, 6), (12, 22), (19, 22), (17, 34), (28, 17), (21, 17)], GOLD, sw=1.1))
    out["tower/special_active"] = s
    return out


# ---- Huts (80 x 120, footprint at 40, 60) ---------------------------------------------------

HW, HH, HX, HY = 80, 120, 40, 60


def hut(state):
    s = Svg(HW, HH)
    s.shadow(HX + 3, HY + 3, 32, 9)
    wall, wall_d = "#E4EAE6", "#8FA5B0"
    roof, roof_d = BLUE, dark(BLUE)
    if state == "building":
        s.add(R(HX - 24, HY - 10, 48, 12, wall, rx=1, stroke=wall_d, sw=1.2))
        for x in (HX - 24, HX - 8, HX + 8, HX + 24):
            s.add(limb([(x, HY + 1), (x, HY - 26)], WOOD, 2.4, 0.8))
        s.add(limb([(HX - 26, HY - 26), (HX, HY - 42), (HX + 26, HY - 26)], WOOD, 2.6, 0.8))
        s.add(limb([(HX - 24, HY - 26), (HX + 24, HY - 26)], WOOD, 2.2, 0.8))
        s.add(limb([(HX, HY - 42), (HX, HY - 26)], WOOD, 1.8, 0.7))
        s.add(R(HX + 18, HY + 2, 16, 3, light(WOOD, 0.2), rx=1, stroke=dark(WOOD), sw=0.9))
        s.add(R(HX + 20, HY - 1, 16, 3, light(WOOD, 0.2), rx=1, stroke=dark(WOOD), sw=0.9))
        s.add(POLY([(HX, HY - 42), (HX + 10, HY - 46), (HX, HY - 50)], WHITE, sw=0.9))
        return s
    # Walls (front face) and the pitched roof seen from a slight tilt.
    s.add(R(HX - 24, HY - 22, 48, 24, wall, rx=1.5, stroke=wall_d, sw=1.3))
    s.add(R(HX - 24, HY - 22, 48, 5, dark(wall, 0.12), stroke=None))
    s.add(R(HX - 24, HY - 1, 48, 3, ROCK, rx=1, stroke=ROCK_DARK, sw=0.9))
    s.add(POLY([(HX - 30, HY - 20), (HX + 30, HY - 20), (HX + 22, HY - 44), (HX - 22, HY - 44)],
               roof, stroke=roof_d, sw=1.4))
    for i in range(1, 5):
        t = i / 5.0
        y = HY - 20 - 24 * t
        s.add(LINE(HX - 30 + 8 * t, y, HX + 30 - 8 * t, y, light(roof, 0.2), 1.0, op=0.8))
    s.add(POLY([(HX - 22, HY - 44), (HX + 22, HY - 44), (HX + 18, HY - 50), (HX - 18, HY - 50)],
               light(roof, 0.3), stroke=roof_d, sw=1.2))
    s.add(R(HX + 10, HY - 56, 7, 10, ROCK, rx=1, stroke=ROCK_DARK, sw=1.0))
    s.add(R(HX - 31, HY - 22, 62, 3, WHITE, rx=1.5, stroke=dark(WHITE, 0.4), sw=0.9))
    # Windows.
    for x in (HX - 19, HX + 11):
        s.add(R(x, HY - 15, 8, 7, GOLD if state != "damaged" else "#8A7A4A", rx=1,
                stroke=dark(BLUE, 0.3), sw=1.0))
        s.add(LINE(x + 4, HY - 15, x + 4, HY - 8, dark(BLUE, 0.3), 0.8))
    # Door.
    door = "M%s,%s v-11 a6,6 0 0 1 12,0 v11 z" % (HX - 6, HY - 1)
    if state == "open":
        s.add(P(door, "#161A20", stroke=dark(wall_d, 0.3), sw=1.2))
        s.add(P("M%s,%s l6,2 v-13 l-6,-3 z" % (HX + 6, HY - 1), TEAL, sw=1.0))
        s.glow(HX, HY - 6, 6, GOLD, 0.35)
    else:
        s.add(P(door, TEAL, stroke=dark(TEAL), sw=1.2))
        s.add(LINE(HX - 2, HY - 15, HX - 2, HY - 1, dark(TEAL, 0.35), 0.8))
        s.add(LINE(HX + 2, HY - 15, HX + 2, HY - 1, dark(TEAL, 0.35), 0.8))
        s.add(C(HX + 3.5, HY - 7, 1, GOLD, stroke=None))
    if state == "damaged":
        s.add(POLY([(HX - 12, HY - 30), (HX - 4, HY - 36), (HX + 2, HY - 28), (HX - 6, HY - 24)],
                   "#141820", stroke=None))
        s.add(limb([(HX - 12, HY - 31), (HX - 2, HY - 26)], WOOD, 1.4, 0.5))
        sh = []
        _cracks(sh, [[(HX - 23, HY - 7), (HX - 18, HY - 4), (HX - 21, HY - 1)],
                     [(HX + 23, HY - 8), (HX + 19, HY - 5), (HX + 22, HY - 1)]])
        for x in (HX - 19, HX + 11):
            sh.append(POLY([(x, HY - 15), (x + 5, HY - 15), (x + 3, HY - 12), (x + 6, HY - 10),
                            (x + 2, HY - 8), (x, HY - 8)], "#1A1E24", stroke=None))
        _smoke(sh, HX - 6, HY - 38, 1.0)
        s.add(sh)
    return s


# ---- Walls (70 x 140, footprint at 35, 70; the tile spans y 20 … 120) ----------------------

WW, WH, WX, WY = 70, 140, 35, 70
WALL_H = 16
HALF_T = 11  # half the wall's thickness on the ground
WALL_TOP, WALL_FRONT, WALL_LINE = "#A9C0D0", "#5F82A0", "#2E4A64"


def _wall_box(x0, y0, x1, y1, h=WALL_H, joints=True):
    """A block with ground footprint x0..x1, y0..y1: its front face and top face."""
    out = []
    out.append(R(x0, y1 - h, x1 - x0, h, WALL_FRONT, stroke=WALL_LINE, sw=1.2))
    out.append(R(x0, y0 - h, x1 - x0, y1 - y0, WALL_TOP, stroke=WALL_LINE, sw=1.2))
    if joints:
        joint = dark(WALL_TOP, 0.25)
        if x1 - x0 > y1 - y0:
            x = x0 + 6
            while x < x1 - 2:
                out.append(LINE(x, y0 - h + 2, x, y1 - h - 2, joint, 0.9))
                x += 9
        else:
            y = y0 + 6
            while y < y1 - 2:
                out.append(LINE(x0 + 2, y - h, x1 - 2, y - h, joint, 0.9))
                y += 9
    return out


def _wall_bricks(x0, x1, y1, h=WALL_H):
    out = []
    mid = y1 - h / 2.0
    out.append(LINE(x0 + 1, mid, x1 - 1, mid, dark(WALL_FRONT, 0.3), 0.8, op=0.8))
    x = x0 + 7
    while x < x1 - 3:
        out.append(LINE(x, y1 - h + 1, x, mid, dark(WALL_FRONT, 0.3), 0.8, op=0.8))
        out.append(LINE(x + 5, mid, x + 5, y1 - 1, dark(WALL_FRONT, 0.3), 0.8, op=0.8))
        x += 11
    return out


def wall_piece(mask):
    left, right, up, down = mask & 1, mask & 2, mask & 4, mask & 8
    s = Svg(WW, WH)
    s.shadow(WX + 2, WY + 4, 22 if not (left or right) else 36, 10 if not (up or down) else 40,
             0.3)
    top_y, bot_y = WY - HALF_T, WY + HALF_T
    sh = []
    if up:
        sh += _wall_box(WX - HALF_T, 20, WX + HALF_T, WY)
    if left:
        sh += _wall_box(0, top_y, WX, bot_y)
        sh += _wall_bricks(0, WX - 10, bot_y)
    if right:
        sh += _wall_box(WX, top_y, WW, bot_y)
        sh += _wall_bricks(WX + 10, WW, bot_y)
    if down:
        sh += _wall_box(WX - HALF_T, WY, WX + HALF_T, 120)
        sh += _wall_bricks(WX - HALF_T, WX + HALF_T, 120)
    # The post in the middle: taller, with a white cap and rivets.
    post = 14 if mask else 20
    sh += _wall_box(WX - post, WY - post * 0.8, WX + post, WY + post * 0.8, WALL_H + 6, False)
    cap_y = WY - post * 0.8 - WALL_H - 6
    cap_h = post * 1.6
    sh.append(POLY([(WX - post, cap_y), (WX + post, cap_y), (WX + post - 5, cap_y + cap_h * 0.5),
                    (WX - post + 5, cap_y + cap_h * 0.5)], light(WALL_TOP, 0.3), stroke=None))
    sh.append(POLY([(WX - post, cap_y + cap_h), (WX + post, cap_y + cap_h),
                    (WX + post - 5, cap_y + cap_h * 0.5), (WX - post + 5, cap_y + cap_h * 0.5)],
                   dark(WALL_TOP, 0.08), stroke=None))
    sh.append(R(WX - post + 5, cap_y + cap_h * 0.5 - 1.5, 2 * post - 10, 3, WHITE, rx=1.5,
                stroke=WALL_LINE, sw=0.8))
    sh.append(R(WX - post, cap_y, 2 * post, cap_h, None, rx=0, stroke=WALL_LINE, sw=1.2))
    fy = WY + post * 0.8 - (WALL_H + 6) / 2.0
    for dx in (-post + 4, post - 4):
        sh.append(C(WX + dx, fy, 1.3, light(WALL_TOP, 0.4), stroke=WALL_LINE, sw=0.6))
    sh.append(R(WX - 4, WY + post * 0.8 - 10, 8, 4, BLUE, rx=1, stroke=dark(BLUE), sw=0.8))
    s.add(sh)
    return s


def wall_extras():
    out = {}
    s = Svg(WW, WH)
    sh = []
    _cracks(sh, [[(WX - 10, WY - 24), (WX - 5, WY - 18), (WX - 9, WY - 12), (WX - 4, WY - 6)],
                 [(WX + 8, WY - 4), (WX + 4, WY + 2), (WX + 9, WY + 6)],
                 [(WX + 6, WY - 26), (WX + 10, WY - 20)]])
    sh.append(POLY([(WX - 14, WY - 37), (WX - 6, WY - 37), (WX - 11, WY - 31)], "#1C2430",
                   stroke=None, op=0.8))
    s.add(sh)
    out["wall/cracks"] = s
    s = Svg(WW, WH)
    s.shadow(WX + 2, WY + 4, 28, 10)
    for (x, y, w, h) in [(-22, -2, 14, 8), (-6, 0, 16, 9), (10, -3, 13, 8), (-14, -10, 14, 8),
                         (2, -11, 12, 8), (-4, -18, 10, 7)]:
        s.add(R(WX + x, WY + y, w, h, WALL_FRONT, rx=1.5, stroke=WALL_LINE, sw=1.1))
        s.add(R(WX + x + 1, WY + y + 1, w - 2, 2.5, WALL_TOP, rx=1, stroke=None))
    s.add(C(WX + 16, WY + 8, 2, WHITE, stroke=WALL_LINE, sw=0.7))
    out["wall/destroyed"] = s
    return out


def building_extras():
    out = {}
    s = Svg(80, 80)
    s.shadow(42, 44, 34, 11)
    burn = s.radial([(0, "#2A2320", 0.9), (1, "#2A2320", 0)])
    s.add(E(40, 42, 34, 12, burn, stroke=None))
    pieces = [(-24, 36, 14, 8, ROCK), (-10, 34, 16, 9, BLUE), (6, 36, 14, 8, ROCK),
              (16, 32, 12, 7, WHITE), (-16, 28, 12, 7, light(BLUE, 0.1)), (0, 26, 12, 8, ROCK),
              (-4, 20, 8, 6, TEAL)]
    for (x, y, w, h, col) in pieces:
        s.add(POLY([(40 + x, y + h), (40 + x + 2, y), (40 + x + w, y + 1), (40 + x + w - 1,
                                                                           y + h)], col, sw=1.1))
    s.add(limb([(22, 30), (38, 18)], WOOD, 2.0, 0.7))
    s.add(limb([(50, 32), (60, 20)], WOOD, 1.8, 0.7))
    sh = []
    _smoke(sh, 46, 16, 0.8)
    s.add(sh)
    out["building/rubble"] = s
    s = Svg(40, 40)
    s.add(C(20, 21, 17, "#000000", stroke=None, op=0.25))
    s.add(C(20, 20, 16, RED, stroke=dark(RED), sw=1.6))
    s.add(P("M13,15 h14 l-1.5,14 h-11 z", WHITE, stroke=dark(WHITE, 0.5), sw=1.0))
    s.add(R(11, 12, 18, 3, WHITE, rx=1, stroke=dark(WHITE, 0.5), sw=1.0))
    s.add(R(17, 9.5, 6, 3, WHITE, rx=1, stroke=dark(WHITE, 0.5), sw=0.9))
    for x in (17, 20, 23):
        s.add(LINE(x, 18, x, 26, dark(RED, 0.1), 1.2))
    out["building/delete"] = s
    return out


# ---- Sand storm (600 x 220: a wall of sand, thick at the top) ------------------------------

def sand_storm(frame):
    """A billowing wall of sand: solid at the top, a front of cloud puffs below, grit ahead of it.
    It repeats every 600 units across, so copies side by side join."""
    s = Svg(600, 220)
    # The top is the colour the window shows where nothing is drawn, so the storm's mass
    # reaches up past the picture's edge without a line.
    deep, body_c, puff, puff_l, line = "#B98B4E", "#C39D63", "#CFAE74", "#E0C28C", "#8E6A3A"
    body = s.linear([(0, deep, 1), (0.7, body_c, 1), (1, body_c, 1)])
    s.add(R(0, 0, 600, 118, body, stroke=None))
    shift = 30 * frame

    def repeat(x, fn):
        for dx in (-600, 0, 600):
            if -60 < x + dx < 660:
                fn(x + dx)

    # Back row of puffs, then the front row, each puff with a darker rim and a light top.
    for i in range(10):
        x = (i * 60 + 30 + shift) % 600
        r = 34 + (i * 7) % 10
        repeat(x, lambda xx, r=r: s.add(C(xx, 112, r, body_c, stroke=None)))
    # The front: puffs of varied size that merge into one mass. Every puff is laid down in the
    # rim colour a little larger first, then in its fill, so only the outer edge keeps a rim.
    puffs = []
    for i in range(12):
        x = (i * 50 + (i * 37) % 23 + shift * 2) % 600
        r = 26 + (i * 13) % 18
        y = 128 + (i * 29) % 16
        puffs.append((x, y, r))
    for (x, y, r) in puffs:
        repeat(x, lambda xx, y=y, r=r: s.add(C(xx, y, r + 2.2, line, stroke=None)))
    for (x, y, r) in puffs:
        repeat(x, lambda xx, y=y, r=r: s.add(C(xx, y, r, puff, stroke=None)))
    for (x, y, r) in puffs:
        repeat(x, lambda xx, y=y, r=r: s.add(
            P("M%s,%s a%s,%s 0 0 1 %s,-%s" % (xx - r * 0.55, y + r * 0.15, r * 0.7, r * 0.7,
                                              r * 0.75, r * 0.4), None, stroke=puff_l,
              sw=3.0, op=0.8)))
    # Swirls inside the storm and wind streaks across it.
    for i in range(7):
        x = (i * 86 + 20 + shift * 3) % 600
        y = 40 + (i * 23) % 50
        repeat(x, lambda xx, y=y: s.add(P("M%s,%s a16,11 0 1 1 22,7" % (xx, y), None, stroke=puff_l,
                                          sw=2.6, op=0.75)))
    for i in range(9):
        x = (i * 67 + shift * 4) % 600
        y = 20 + (i * 31) % 80
        repeat(x, lambda xx, y=y: s.add(LINE(xx, y, xx + 46, y, "#EBD3A4", 2.0, op=0.55)))
    # Grit blown ahead of the front.
    for i in range(26):
        x = (i * 23 + shift * 5) % 600
        y = 168 + (i * 17) % 46
        r = 1.3 + (i % 3) * 0.7
        s.add(C(x, y, r, line, stroke=None, op=0.8 - (y - 168) / 70.0))
    return s


def markers():
    out = {}
    import math
    steps = 12
    for n in range(steps + 1):
        s = Svg(36, 36)
        s.add(C(18, 18, 14, SLATE, stroke=None, op=0.55))
        s.add(C(18, 18, 12, None, stroke="#0E141C", sw=6))
        s.add(C(18, 18, 12, None, stroke=light(SLATE, 0.25), sw=3.5))
        if n == steps:
            s.add(C(18, 18, 12, None, stroke=ACCENT, sw=4))
        elif n > 0:
            a1 = 2 * math.pi * n / steps
            x, y = 18 + 12 * math.sin(a1), 18 - 12 * math.cos(a1)
            large = 1 if n > steps / 2 else 0
            s.add(P("M18,6 A12,12 0 %d 1 %s,%s" % (large, round(x, 2), round(y, 2)), None,
                    stroke=ACCENT, sw=4))
        # A little hammer in the middle says "being built".
        s.add(G([R(17, 12, 2.4, 12, WOOD, rx=1, stroke=dark(WOOD), sw=0.7),
                 R(13, 11, 10, 4.4, STEEL, rx=1.2, stroke=INK, sw=0.8)], rot=-30, about=(18, 18)))
        out["marker/progress_ring_%d" % n] = s
    s = Svg(60, 10)
    s.add(R(0.5, 0.5, 59, 9, "#0E141C", rx=3, stroke="#000000", sw=1, op=0.85))
    out["marker/bar_back"] = s
    for name, col in (("bar_health", "#5DBB63"), ("bar_enemy", RED), ("bar_progress", ACCENT)):
        s = Svg(60, 10)
        s.add(R(1.5, 1.5, 57, 7, col, rx=2.5, stroke=None))
        s.add(R(3, 2.5, 54, 2, light(col, 0.4), rx=1, stroke=None))
        out["marker/" + name] = s
    s = Svg(80, 48)
    s.add(E(40, 24, 36, 19, ACCENT, stroke=ACCENT, sw=2.6, fop=0.15))
    s.add(E(40, 24, 30, 15, None, stroke=WHITE, sw=1.4, dash="6,4", op=0.9))
    out["marker/selection"] = s
    return out


def sprites():
    out = {
        "ground/sand": ground_sand(),
        "ground/meadow": ground_meadow(),
        "ground/rocks": ground_rocks(),
        "ground/ruins": ground_ruins(),
        "ground/edge_left": ground_edge(True),
        "ground/edge_right": ground_edge(False),
        "ground/base_line": ground_base_line(),
        "ground/row_meadow": ground_row(ground_meadow),
        "ground/row_rocks": ground_row(ground_rocks),
        "ground/row_ruins": ground_row(ground_ruins),
        "ground/locked": ground_locked(),
        "spot/free": spot_free(),
        "spot/occupied": spot_occupied(),
        "spot/destroyed": spot_destroyed(),
        "hut/building": hut("building"),
        "hut/open": hut("open"),
        "hut/closed": hut("closed"),
        "hut/damaged": hut("damaged"),
        "storm/sand_storm_0": sand_storm(0),
        "storm/sand_storm_1": sand_storm(1),
    }
    for t in ("meadow", "rocks", "ruins"):
        for v in range(2):
            out["obstacle/%s_%d" % (t, v)] = obstacle(t, v)
        for v in range(3):
            out["decoration/%s_%d" % (t, v)] = decoration(t, v)
    out.update(tower_sprites())
    for mask in range(16):
        out["wall/join_%d" % mask] = wall_piece(mask)
    out.update(wall_extras())
    out.update(building_extras())
    out.update(markers())
    return out
