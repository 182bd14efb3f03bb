"""Interface icons: upgrades and abilities, quest medals, and the interface's own symbols."""

import math

from svg_kit import *  # noqa: F401,F403
from svg_kit import Svg
from art_figures import bolt_symbol, drop_symbol

S = 64  # icon canvas


def _plate(s, color):
    fill = s.linear([(0, light(color, 0.25), 1), (1, dark(color, 0.15), 1)])
    s.add(R(3, 4, 58, 58, "#000000", rx=12, stroke=None, op=0.3))
    s.add(R(3, 2, 58, 58, fill, rx=12, stroke=dark(color, 0.5), sw=2.2))
    s.add(R(8, 6, 48, 8, light(color, 0.4), rx=4, stroke=None, op=0.45))


def _mini_tower(cx, cy, k=1.0, top="normal"):
    sh = []
    sh.append(cylinder(cx, cy - 14 * k, cy + 6 * k, 11 * k, 4 * k, BLUE, TEAL, sw=1.4))
    sh.append(R(cx - 3 * k, cy - 1 * k, 6 * k, 7 * k, "#7A5034", rx=2 * k, stroke="#3E2818",
                sw=1.0))
    for dx in (-8, 0, 8):
        sh.append(R(cx + (dx - 2) * k, cy - 16 * k, 4 * k, 3.5 * k, WHITE, rx=0.8,
                    stroke=dark(WHITE, 0.4), sw=0.8))
    if top == "normal":
        sh.append(R(cx - 2.2 * k, cy - 30 * k, 4.4 * k, 14 * k, STEEL, rx=1.5, sw=1.1))
        sh.append(P("M%s,%s a8,7 0 0 1 %s,0 z" % (cx - 8 * k, cy - 14 * k, 16 * k), TEAL, sw=1.2))
    return sh


def _person(cx, cy, k=1.0, shirt=TEAL):
    return [P("M%s,%s a%s,%s 0 0 1 %s,0 z" % (cx - 10 * k, cy + 12 * k, 10 * k, 11 * k, 20 * k),
              shirt, sw=1.4),
            C(cx, cy - 2 * k, 6.5 * k, SKIN, stroke="#9A6A48", sw=1.2),
            P("M%s,%s a7,6.5 0 0 1 %s,0 z" % (cx - 7 * k, cy - 3 * k, 14 * k), WHITE,
              stroke="#5C7380", sw=1.2),
            R(cx - 1.2 * k, cy - 9.5 * k, 2.4 * k, 6 * k, ACCENT, rx=1, stroke=None)]


def _plus(cx, cy, r, col=ACCENT):
    return [C(cx, cy, r, col, stroke=dark(col, 0.45), sw=1.4),
            R(cx - r * 0.55, cy - r * 0.16, r * 1.1, r * 0.32, WHITE, rx=1, stroke=None),
            R(cx - r * 0.16, cy - r * 0.55, r * 0.32, r * 1.1, WHITE, rx=1, stroke=None)]


def _heart(cx, cy, r, col=RED):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        cx, cy + r, cx - r * 1.6, cy, cx - r * 0.9, cy - r * 1.3, cx, cy - r * 0.45,
        cx + r * 0.9, cy - r * 1.3, cx + r * 1.6, cy, cx, cy + r)
    return [P(d, col, stroke=dark(col, 0.45), sw=1.6),
            P("M%s,%s q%s,%s %s,%s" % (cx - r * 0.75, cy - r * 0.35, r * 0.1, -r * 0.5, r * 0.5,
                                       -r * 0.55), None, stroke=light(col, 0.5), sw=2.0)]


def _clock(cx, cy, r):
    return [C(cx, cy, r, WHITE, stroke=INK, sw=1.6),
            LINE(cx, cy, cx, cy - r * 0.65, INK, 1.8), LINE(cx, cy, cx + r * 0.5, cy, INK, 1.8),
            R(cx - 2.5, cy - r - 4, 5, 4, WHITE, rx=1, stroke=INK, sw=1.2)]


def _speed_lines(x, y, n=3, length=12, col=WHITE):
    return [LINE(x, y + i * 6, x + length - i * 3, y + i * 6, col, 2.4, op=0.9) for i in range(n)]


def _bullet(cx, cy, k=1.0, col=GOLD):
    return [P("M%s,%s h%s a%s,%s 0 0 1 0,%s h-%s z" % (cx - 8 * k, cy - 4 * k, 10 * k, 6 * k,
                                                     4 * k, 8 * k, 10 * k), col, sw=1.3),
            R(cx - 11 * k, cy - 4 * k, 4 * k, 8 * k, "#B98B20", rx=1, stroke=dark(col), sw=1.1)]


def _barrow(cx, cy, k=1.0):
    return [C(cx + 12 * k, cy + 8 * k, 5 * k, INK, stroke="#000000", sw=1.0),
            C(cx + 12 * k, cy + 8 * k, 2 * k, STEEL, stroke=None),
            LINE(cx - 16 * k, cy - 8 * k, cx + 12 * k, cy + 8 * k, dark(WOOD), 3 * k),
            C(cx - 4 * k, cy - 9 * k, 4 * k, GOLD, stroke=dark(GOLD), sw=1.0),
            C(cx + 4 * k, cy - 10 * k, 4 * k, GOLD, stroke=dark(GOLD), sw=1.0),
            C(cx, cy - 14 * k, 4 * k, GOLD, stroke=dark(GOLD), sw=1.0),
            P("M%s,%s h%s l%s,%s h-%s z" % (cx - 12 * k, cy - 8 * k, 26 * k, -5 * k, 12 * k,
                                            16 * k), STEEL, stroke=dark(STEEL), sw=1.4)]


def _bricks(x, y, w, h):
    out = [R(x, y, w, h, "#6A8AA6", rx=2, stroke="#34506A", sw=1.6)]
    rows = 3
    for r in range(1, rows):
        out.append(LINE(x, y + h * r / rows, x + w, y + h * r / rows, "#34506A", 1.3))
    for r in range(rows):
        off = (w / 4.0) if r % 2 else 0
        xx = x + w / 2.0 - off
        out.append(LINE(xx, y + h * r / rows, xx, y + h * (r + 1) / rows, "#34506A", 1.3))
    out.append(R(x + 2, y + 2, w - 4, 3, "#B9CCD8", rx=1, stroke=None))
    return out


def _hut(cx, cy, k=1.0):
    return [R(cx - 13 * k, cy - 6 * k, 26 * k, 16 * k, "#E4EAE6", rx=1.5, stroke="#8FA5B0", sw=1.3),
            POLY([(cx - 17 * k, cy - 5 * k), (cx + 17 * k, cy - 5 * k), (cx + 11 * k, cy - 20 * k),
                  (cx - 11 * k, cy - 20 * k)], BLUE, stroke=dark(BLUE), sw=1.4),
            P("M%s,%s v-%s a%s,%s 0 0 1 %s,0 v%s z" % (cx - 4 * k, cy + 10 * k, 6 * k, 4 * k,
                                                     4 * k, 8 * k, 6 * k), TEAL,
              stroke=dark(TEAL), sw=1.1)]


def _shield(cx, cy, r, col):
    d = "M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        cx, cy - r, cx + r, cy - r * 0.65, cx + r * 0.9, cy + r * 0.1, cx + r * 0.8, cy + r * 0.7,
        cx + r * 0.3, cy + r * 0.95, cx, cy + r * 1.1, cx - r * 0.3, cy + r * 0.95, cx - r * 0.8,
        cy + r * 0.7, cx - r * 0.9, cy + r * 0.1)
    return [POLY([(cx, cy - r), (cx - r, cy - r * 0.65), (cx - r * 0.9, cy + r * 0.1)], col,
                 stroke=None), P(d + " L%s,%s Z" % (cx - r, cy - r * 0.65), col,
                                 stroke=dark(col, 0.5), sw=1.8)]


def upgrade_icon(name):
    s = Svg(S, S)
    towers, workers, build, loot, ability = BLUE, TEAL, "#8C7663", "#C23B33", PURPLE
    if name == "tower_damage":
        _plate(s, towers)
        s.add(POLY(star_points(40, 30, 16, 8, 8), DANGER, stroke=dark(DANGER, 0.4), sw=1.4))
        s.add(_bullet(26, 34, 1.4))
    elif name == "rate_of_fire":
        _plate(s, towers)
        for y in (18, 32, 46):
            s.add(LINE(8, y, 22, y, WHITE, 2.4, op=0.8))
            s.add(_bullet(38, y, 0.85))
    elif name == "tower_range":
        _plate(s, towers)
        s.add(C(32, 34, 22, None, stroke=WHITE, sw=2.4, dash="5,3"))
        s.add(C(32, 34, 14, None, stroke=CYAN, sw=2.4))
        s.add(_mini_tower(32, 36, 0.7))
    elif name == "critical_hit":
        _plate(s, towers)
        s.add(C(32, 32, 17, None, stroke=WHITE, sw=3))
        for (x1, y1, x2, y2) in [(32, 9, 32, 20), (32, 44, 32, 55), (9, 32, 20, 32),
                                 (44, 32, 55, 32)]:
            s.add(LINE(x1, y1, x2, y2, WHITE, 3))
        s.add(POLY(star_points(32, 32, 11, 5, 6), DANGER, stroke=dark(DANGER, 0.4), sw=1.2))
    elif name == "tower_hp":
        _plate(s, towers)
        s.add(_mini_tower(26, 40, 0.9))
        s.add(_heart(44, 38, 10))
    elif name == "workers":
        _plate(s, workers)
        s.add(_person(22, 34, 0.9, BLUE))
        s.add(_person(42, 34, 0.9, BLUE))
        s.add(_plus(32, 50, 7))
    elif name == "worker_speed":
        _plate(s, workers)
        s.add(_speed_lines(8, 26, 3, 14))
        s.add(P("M24,22 h14 v16 h10 a4,4 0 0 1 4,4 v6 h-28 z", "#6B4A2E", stroke=INK, sw=1.6))
        s.add(R(24, 44, 28, 4, INK, rx=1.5, stroke=None))
        s.add(R(24, 22, 14, 5, BLUE, stroke=INK, sw=1.2))
    elif name == "worker_capacity":
        _plate(s, workers)
        s.add(_barrow(30, 36, 1.0))
        s.add(_plus(50, 18, 7))
    elif name == "tower_max_workers":
        _plate(s, towers)
        s.add(_mini_tower(24, 42, 0.95))
        s.add(_person(44, 36, 0.75, TEAL))
        s.add(_plus(48, 18, 7))
    elif name == "wall_hp":
        _plate(s, build)
        s.add(_bricks(10, 24, 34, 26))
        s.add(_shield(44, 32, 12, TEAL))
    elif name == "enemy_bolts":
        _plate(s, loot)
        s.add(C(24, 32, 13, RED, stroke=INK, sw=2.2))
        s.add(C(21, 29, 2.6, EYE, stroke=INK, sw=0.8))
        s.add(C(28, 29, 2.6, EYE, stroke=INK, sw=0.8))
        s.add(P("M20,38 q4,3 8,0", None, stroke=INK, sw=1.6))
        s.add(bolt_symbol(44, 40, 11, 1.6))
    elif name == "hut_capacity":
        _plate(s, build)
        s.add(_hut(28, 36, 1.2))
        s.add(_plus(48, 18, 7))
    elif name == "sniper_rof":
        _plate(s, ability)
        s.add(C(28, 34, 15, None, stroke=WHITE, sw=2.6))
        s.add(LINE(28, 15, 28, 53, WHITE, 2.2))
        s.add(LINE(9, 34, 47, 34, WHITE, 2.2))
        s.add(C(28, 34, 3.5, DANGER, stroke=None))
        s.add(_clock(47, 17, 8))
    elif name == "gunner_rof":
        _plate(s, ability)
        for y in (24, 40):
            s.add(R(10, y - 4, 28, 8, STEEL, rx=3, stroke=INK, sw=1.4))
            s.add(POLY(star_points(44, y, 9, 4, 6, 0), GOLD, stroke=DANGER, sw=1.0))
        s.add(R(8, 18, 10, 28, TEAL, rx=3, stroke=dark(TEAL), sw=1.4))
    elif name == "bomber_rof":
        _plate(s, ability)
        for (x, y) in [(18, 22), (32, 30), (46, 22)]:
            s.add(LINE(x - 6, y - 12, x, y - 2, WHITE, 2, op=0.7))
            s.add(C(x, y + 2, 7, "#2E3440", stroke=INK, sw=1.4))
            s.add(C(x - 2, y, 2, light(STEEL, 0.4), stroke=None))
        s.add(POLY(star_points(32, 50, 10, 5, 8), ACCENT, stroke=DANGER, sw=1.2))
    return s


def quest_icon(index):
    tier = index // 3
    stars = index % 3 + 1
    metal = ["#C98A4B", "#C7D1D8", GOLD][tier]
    ribbon = [RED, BLUE, PURPLE][tier]
    s = Svg(S, S)
    s.add(POLY([(20, 2), (30, 2), (36, 26), (26, 26)], ribbon, sw=1.4))
    s.add(POLY([(44, 2), (34, 2), (28, 26), (38, 26)], dark(ribbon, 0.2), sw=1.4))
    s.add(C(32, 40, 20, metal, stroke=dark(metal, 0.5), sw=2.2))
    s.add(C(32, 40, 15, light(metal, 0.2), stroke=dark(metal, 0.35), sw=1.4))
    if stars == 1:
        s.add(POLY(star_points(32, 40, 10, 4.4), WHITE if tier < 2 else ACCENT,
                   stroke=dark(metal, 0.55), sw=1.2))
    else:
        offs = [-6, 6] if stars == 2 else [-8.5, 0, 8.5]
        for i, dx in enumerate(offs):
            dy = -3 if (stars == 3 and i == 1) else 1
            s.add(POLY(star_points(32 + dx, 40 + dy, 6.2, 2.7), WHITE if tier < 2 else ACCENT,
                       stroke=dark(metal, 0.55), sw=1.0))
    s.add(P("M20,33 a13,13 0 0 1 10,-8", None, stroke=light(metal, 0.6), sw=2.4))
    if tier == 2:
        for side in (-1, 1):
            for k in range(3):
                y = 48 - k * 8
                s.add(E(32 + side * (21 + k * 0.5), y, 2.2, 4, "#6E9A45", stroke=dark("#6E9A45"),
                        sw=0.8))
    return s


# ---- Interface symbols (48 x 48) -----------------------------------------------------------

U = 48


def _round(s, color, r=21):
    s.add(C(24, 25.5, r, "#000000", stroke=None, op=0.3))
    fill = s.linear([(0, light(color, 0.2), 1), (1, dark(color, 0.1), 1)])
    s.add(C(24, 24, r, fill, stroke=dark(color, 0.5), sw=2))


def ui_icon(name):
    s = Svg(U, U)
    if name == "bolt":
        s.add(bolt_symbol(24, 24, 19, 2.0))
    elif name == "drop":
        s.add(drop_symbol(24, 26, 15, 2.0))
    elif name == "badge":
        s.add(_shield(24, 22, 18, BADGE))
        s.add(POLY(star_points(24, 24, 9, 4), WHITE, stroke=dark(BADGE, 0.5), sw=1.2))
    elif name == "time_boost":
        s.add(_clock(22, 27, 16))
        s.add(POLY([(34, 4), (26, 20), (32, 20), (28, 32), (42, 14), (35, 14)], GOLD,
                   stroke=dark(GOLD, 0.5), sw=1.4))
    elif name == "worker":
        s.add(_person(24, 24, 1.4, TEAL))
    elif name == "wall_stock":
        s.add(_bricks(6, 12, 36, 26))
    elif name == "build_tower":
        s.add(_mini_tower(24, 34, 1.0))
    elif name == "build_hut":
        s.add(_hut(24, 30, 1.25))
    elif name == "build_wall":
        s.add(_bricks(6, 14, 36, 24))
        s.add(R(4, 8, 40, 6, "#B9CCD8", rx=2, stroke="#34506A", sw=1.4))
    elif name == "delete":
        _round(s, RED)
        s.add(P("M15,17 h18 l-2,18 h-14 z", WHITE, stroke=dark(WHITE, 0.5), sw=1.2))
        s.add(R(13, 13, 22, 4, WHITE, rx=1.5, stroke=dark(WHITE, 0.5), sw=1.2))
        s.add(R(20, 10, 8, 4, WHITE, rx=1.5, stroke=dark(WHITE, 0.5), sw=1.0))
        for x in (20, 24, 28):
            s.add(LINE(x, 21, x, 31, dark(RED, 0.1), 1.6))
    elif name in ("spec_basic", "spec_sniper", "spec_gunner", "spec_bomber"):
        _round(s, {"spec_basic": BLUE, "spec_sniper": TEAL, "spec_gunner": "#C9962A",
                   "spec_bomber": DANGER}[name])
        if name == "spec_basic":
            s.add(R(21.5, 8, 5, 18, STEEL, rx=2, stroke=INK, sw=1.2))
            s.add(P("M12,34 a12,11 0 0 1 24,0 z", WHITE, stroke=dark(WHITE, 0.5), sw=1.4))
        elif name == "spec_sniper":
            s.add(R(22.5, 4, 3, 24, STEEL, rx=1.2, stroke=INK, sw=1.0))
            s.add(P("M14,34 a10,12 0 0 1 20,0 z", WHITE, stroke=dark(WHITE, 0.5), sw=1.4))
            s.add(R(29, 18, 9, 5, INK, rx=2, stroke="#000000", sw=0.8))
        elif name == "spec_gunner":
            for x in (17, 27):
                s.add(R(x, 8, 5, 18, STEEL, rx=2, stroke=INK, sw=1.2))
            s.add(R(11, 22, 26, 14, WHITE, rx=5, stroke=dark(WHITE, 0.5), sw=1.4))
        else:
            s.add(P("M10,36 a14,9 0 0 1 28,0 z", WHITE, stroke=dark(WHITE, 0.5), sw=1.4))
            s.add(G(cylinder(24, 12, 30, 8, 3.5, STEEL, dark(STEEL, 0.1), sw=1.4, stroke=INK),
                    rot=14, about=(24, 30)))
            s.add(G(E(24, 12, 5.5, 2.4, "#0E1115", stroke=None), rot=14, about=(24, 30)))
    elif name in ("face_normal", "face_angry", "face_panic"):
        s.add(C(24, 26, 18, SKIN, stroke="#9A6A48", sw=1.8))
        s.add(P("M5,22 a19,17 0 0 1 38,0 z", WHITE, stroke="#5C7380", sw=1.8))
        s.add(R(3, 20, 42, 4.5, WHITE, rx=2, stroke="#5C7380", sw=1.4))
        s.add(R(21, 6, 6, 14, ACCENT, rx=2, stroke=None))
        s.add(P("M12,38 q12,10 24,0 q-4,8 -12,8 q-8,0 -12,-8 z", "#8A5A3A", stroke="#5A3A22",
                sw=1.0))
        if name == "face_normal":
            s.add(C(17, 29, 2.2, INK, stroke=None))
            s.add(C(31, 29, 2.2, INK, stroke=None))
            s.add(P("M17,36 q7,5 14,0", None, stroke="#7A4A30", sw=2))
        elif name == "face_angry":
            s.add(C(17, 30, 2.2, INK, stroke=None))
            s.add(C(31, 30, 2.2, INK, stroke=None))
            s.add(LINE(12, 25, 21, 28, INK, 2.4))
            s.add(LINE(36, 25, 27, 28, INK, 2.4))
            s.add(P("M18,38 q6,-4 12,0", None, stroke="#7A4A30", sw=2))
        else:
            s.add(C(17, 29, 3.4, EYE, stroke=INK, sw=1.0))
            s.add(C(31, 29, 3.4, EYE, stroke=INK, sw=1.0))
            s.add(C(17, 29, 1.4, INK, stroke=None))
            s.add(C(31, 29, 1.4, INK, stroke=None))
            s.add(E(24, 38, 4, 4.6, "#5A2A22", stroke=INK, sw=1.0))
            s.add(P("M40,26 q-3,5 0,7 q3,-2 0,-7 z", CYAN, stroke=dark(CYAN), sw=0.8))
    elif name == "pointer":
        s.add(G(P("M16,44 c-4,-6 -10,-12 -8,-16 c2,-3 6,-1 9,3 v-22 a3.5,3.5 0 0 1 7,0 v14 "
                "a3.5,3.5 0 0 1 7,0 v2 a3.5,3.5 0 0 1 7,0 v3 a3.5,3.5 0 0 1 6,1 v8 "
                "c0,6 -3,9 -5,11 z", WHITE, stroke=INK, sw=2.0), tx=3.4, ty=2.4, sx=0.86))
        s.add(R(17, 40, 19, 4.5, ACCENT, rx=1.5, stroke=INK, sw=1.4))
    elif name == "lock":
        s.add(P("M15,22 v-6 a9,9 0 0 1 18,0 v6", None, stroke=STEEL, sw=5))
        s.add(P("M15,22 v-6 a9,9 0 0 1 18,0 v6", None, stroke=light(STEEL, 0.4), sw=2))
        s.add(R(9, 21, 30, 22, GOLD, rx=4, stroke=dark(GOLD, 0.5), sw=1.8))
        s.add(C(24, 30, 3.4, INK, stroke=None))
        s.add(R(22.5, 31, 3, 7, INK, rx=1, stroke=None))
    elif name == "notification":
        s.add(C(24, 24, 16, DANGER, stroke=dark(DANGER, 0.45), sw=2))
        s.add(R(21.5, 12, 5, 15, WHITE, rx=2.3, stroke=None))
        s.add(C(24, 33, 3, WHITE, stroke=None))
    elif name == "check":
        _round(s, "#4FA36A")
        s.add(PL([(13, 25), (21, 33), (36, 16)], dark("#4FA36A", 0.5), 7.5))
        s.add(PL([(13, 25), (21, 33), (36, 16)], WHITE, 4.5))
    elif name == "close":
        _round(s, "#3A4556")
        s.add(LINE(16, 16, 32, 32, WHITE, 4.5))
        s.add(LINE(32, 16, 16, 32, WHITE, 4.5))
    elif name == "plus":
        _round(s, ACCENT)
        s.add(R(13, 21.5, 22, 5, WHITE, rx=2, stroke=None))
        s.add(R(21.5, 13, 5, 22, WHITE, rx=2, stroke=None))
    elif name == "minus":
        _round(s, ACCENT)
        s.add(R(13, 21.5, 22, 5, WHITE, rx=2, stroke=None))
    elif name in ("arrow", "arrow_left"):
        points = [(8, 18), (26, 18), (26, 8), (42, 24), (26, 40), (26, 30), (8, 30)]
        if name == "arrow_left":
            points = [(U - x, y) for (x, y) in points]
        s.add(POLY(points, ACCENT, stroke=dark(ACCENT, 0.5), sw=2))
    elif name == "settings":
        pts = []
        for k in range(16):
            a = math.radians(k * 22.5)
            r = 20 if (k % 2 == 0) else 15
            pts.append((24 + r * math.cos(a), 24 + r * math.sin(a)))
        s.add(POLY(pts, "#B9C4CC", stroke="#4A5662", sw=2, lj="round"))
        s.add(C(24, 24, 6.5, "#1F2733", stroke="#4A5662", sw=1.6))
    elif name == "start_wave":
        _round(s, ACCENT)
        s.add(POLY([(18, 13), (36, 24), (18, 35)], WHITE, stroke=dark(ACCENT, 0.5), sw=1.6))
    elif name == "speed":
        _round(s, TEAL)
        s.add(POLY([(11, 14), (24, 24), (11, 34)], WHITE, stroke=dark(TEAL, 0.5), sw=1.4))
        s.add(POLY([(24, 14), (37, 24), (24, 34)], WHITE, stroke=dark(TEAL, 0.5), sw=1.4))
    elif name == "ad":
        s.add(R(4, 9, 40, 28, "#2A3442", rx=5, stroke="#0E141C", sw=2))
        s.add(R(8, 13, 32, 20, CYAN, rx=2, stroke=None, op=0.35))
        s.add(POLY([(19, 16), (31, 23), (19, 30)], WHITE, stroke=None))
        s.add(R(16, 38, 16, 4, "#2A3442", rx=1.5, stroke="#0E141C", sw=1.4))
    elif name == "library":
        for (x, h, col) in [(7, 30, RED), (16, 34, BLUE), (25, 28, "#4FA36A"), (34, 32, PURPLE)]:
            s.add(R(x, 42 - h, 8, h, col, rx=1.5, sw=1.6))
            s.add(R(x + 1.5, 46 - h, 5, 3, GOLD, rx=0.8, stroke=None))
        s.add(R(4, 42, 40, 4, WOOD, rx=1.5, stroke=dark(WOOD), sw=1.4))
    elif name == "troops":
        s.add(_person(16, 22, 0.95, BLUE))
        s.add(_person(32, 22, 0.95, BLUE))
        s.add(_person(24, 28, 1.05, TEAL))
    elif name == "towers":
        s.add(_mini_tower(16, 34, 0.75))
        s.add(_mini_tower(31, 37, 0.85))
    elif name == "tasks":
        s.add(R(8, 6, 32, 38, "#F4EEE0", rx=3, stroke="#6B5646", sw=2))
        s.add(R(17, 3, 14, 7, STEEL, rx=2, stroke=INK, sw=1.4))
        for i, y in enumerate((17, 26, 35)):
            s.add(PL([(12, y), (15, y + 3), (20, y - 3)], "#4FA36A" if i < 2 else "#B9B0A0", 2.6))
            s.add(LINE(23, y, 35, y, "#8C7663", 2.4))
    elif name == "field_guide":
        # A closed book with a bookmark, an enemy's face on its cover: the guide to who comes.
        s.add(R(10, 9, 31, 35, "#000000", rx=3, stroke=None, op=0.3))
        s.add(R(12, 6, 28, 35, "#F4EEE0", rx=2, stroke=ROCK_DARK, sw=1.6))
        for y in (12, 18, 24, 30, 36):
            s.add(LINE(37, y, 39, y, "#B9B0A0", 1.0))
        s.add(R(7, 4, 29, 37, TEAL, rx=3, stroke=dark(TEAL, 0.5), sw=2))
        s.add(R(7, 4, 7, 37, dark(TEAL, 0.2), rx=2, stroke=dark(TEAL, 0.5), sw=1.6))
        s.add(R(16, 7, 17, 4, light(TEAL, 0.4), rx=2, stroke=None, op=0.6))
        s.add(C(25, 22, 7.5, RED, stroke=dark(RED, 0.5), sw=1.6))
        s.add(E(22.2, 21, 1.9, 2.3, EYE, stroke=None))
        s.add(E(27.8, 21, 1.9, 2.3, EYE, stroke=None))
        s.add(C(22.5, 21.5, 0.9, INK, stroke=None))
        s.add(C(27.5, 21.5, 0.9, INK, stroke=None))
        s.add(P("M21.5,26 q3.5,-2 7,0", None, stroke=dark(RED, 0.6), sw=1.4))
        s.add(P("M28,41 v6 l3,-2.5 l3,2.5 v-6 z", GOLD, stroke=dark(GOLD, 0.5), sw=1.2))
    elif name == "daily_reward":
        s.add(R(7, 20, 34, 24, RED, rx=2, sw=1.8))
        s.add(R(4, 14, 40, 9, light(RED, 0.15), rx=2, stroke=dark(RED), sw=1.8))
        s.add(R(21, 14, 6, 30, GOLD, stroke=dark(GOLD, 0.5), sw=1.2))
        s.add(P("M24,14 c-6,-10 -16,-6 -10,0 z M24,14 c6,-10 16,-6 10,0 z", GOLD,
                stroke=dark(GOLD, 0.5), sw=1.4))
    elif name == "star":
        s.add(POLY(star_points(24, 25, 21, 9.5), GOLD, stroke=dark(GOLD, 0.5), sw=2))
        s.add(P("M17,19 l5,-7", None, stroke=light(GOLD, 0.6), sw=2.4))
    elif name == "threat":
        s.add(P("M24,5 c11,0 18,7 18,17 c0,6 -3,9 -6,11 v6 h-24 v-6 c-3,-2 -6,-5 -6,-11 "
                "c0,-10 7,-17 18,-17 z", "#F1E6CC", stroke=INK, sw=2))
        s.add(E(16.5, 22, 5, 5.5, INK, stroke=None))
        s.add(E(31.5, 22, 5, 5.5, INK, stroke=None))
        s.add(POLY([(24, 27), (21, 32), (27, 32)], INK, stroke=None))
        for x in (18, 24, 30):
            s.add(LINE(x, 35, x, 40, INK, 1.6))
        s.add(C(16.5, 22, 1.6, DANGER, stroke=None))
        s.add(C(31.5, 22, 1.6, DANGER, stroke=None))
    elif name == "music":
        s.add(P("M18,34 V10 L38,6 V30", None, stroke=WHITE, sw=3.4))
        s.add(E(14, 35, 6, 5, WHITE, stroke=INK, sw=1.4))
        s.add(E(34, 31, 6, 5, WHITE, stroke=INK, sw=1.4))
        s.add(P("M18,10 L38,6", None, stroke=WHITE, sw=5))
    elif name == "sound":
        s.add(POLY([(6, 18), (14, 18), (24, 9), (24, 39), (14, 30), (6, 30)], WHITE, stroke=INK,
                   sw=1.8))
        s.add(P("M29,17 a9,9 0 0 1 0,14", None, stroke=WHITE, sw=3))
        s.add(P("M34,11 a16,16 0 0 1 0,26", None, stroke=WHITE, sw=3))
    elif name == "range":
        s.add(C(24, 26, 19, TEAL, stroke=WHITE, sw=2.2, fop=0.25, dash="5,3"))
        s.add(_mini_tower(24, 32, 0.75))
    elif name == "performance":
        s.add(P("M6,34 a18,18 0 0 1 36,0 z", "#2A3442", stroke="#0E141C", sw=2))
        for k in range(5):
            a = math.radians(180 + k * 45)
            s.add(LINE(24 + 13 * math.cos(a), 34 + 13 * math.sin(a), 24 + 16 * math.cos(a),
                       34 + 16 * math.sin(a), WHITE, 2))
        s.add(LINE(24, 34, 34, 22, ACCENT, 3))
        s.add(C(24, 34, 3.5, ACCENT, stroke=dark(ACCENT, 0.5), sw=1.2))
    elif name == "route":
        # A dotted trail winding down to a ringed target: where the next wave will walk.
        for x, y in ((10, 6), (15, 12), (21, 16), (27, 20), (31, 26), (30, 32)):
            s.add(C(x, y, 2.6, ACCENT, stroke=dark(ACCENT, 0.5), sw=1.0))
        s.add(E(24, 39, 12, 5.5, None, stroke=DANGER, sw=2.6))
        s.add(E(24, 39, 12, 5.5, None, stroke=WHITE, sw=0.9, op=0.8))
        s.add(C(24, 39, 2.2, DANGER, stroke=None))
    elif name == "language":
        s.add(C(24, 24, 19, CYAN, stroke=dark(CYAN, 0.5), sw=2))
        s.add(P("M12,14 q6,4 4,10 q6,4 2,12 q-6,-2 -8,-8 z M28,8 q8,2 12,10 q-6,2 -8,8 "
                "q-6,-2 -4,-8 q-4,-4 0,-10 z", "#6E9A45", stroke=dark("#6E9A45"), sw=1.2))
        s.add(E(24, 24, 8, 19, None, stroke=light(CYAN, 0.5), sw=1.2, op=0.7))
        s.add(LINE(5, 24, 43, 24, light(CYAN, 0.5), 1.2, op=0.7))
    elif name == "saves":
        # A kept moment: a clock face with the arrow that turns it back.
        s.add(C(24, 27, 14, WHITE, stroke=INK, sw=1.8))
        s.add(LINE(24, 27, 24, 18, INK, 2.2))
        s.add(LINE(24, 27, 17, 30, INK, 2.2))
        s.add(C(24, 27, 1.8, INK, stroke=None))
        s.add(P("M40,19 A18,18 0 0 0 7,20", None, stroke=ACCENT, sw=3.6))
        s.add(POLY([(2, 16), (12, 17), (6, 26)], ACCENT, stroke=dark(ACCENT, 0.5), sw=1.2))
    elif name == "statistics":
        # A small bar chart on its baseline, with the curve of a run over it.
        for (x, h, col) in [(9, 14, TEAL), (19, 22, GOLD), (29, 30, ACCENT)]:
            s.add(R(x, 38 - h, 8, h, col, rx=1.5, stroke=dark(col, 0.5), sw=1.6))
        s.add(R(5, 38, 38, 3.5, WHITE, rx=1.5, stroke=INK, sw=1.2))
        s.add(PL([(8, 20), (18, 14), (27, 17), (40, 7)], WHITE, 2.6))
        s.add(C(40, 7, 2.6, WHITE, stroke=INK, sw=1.2))
    return s


UI_NAMES = ["bolt", "drop", "badge", "time_boost", "worker", "wall_stock", "build_tower",
            "build_hut", "build_wall", "delete", "spec_basic", "spec_sniper", "spec_gunner",
            "spec_bomber", "face_normal", "face_angry", "face_panic", "pointer", "lock",
            "notification", "check", "close", "plus", "minus", "arrow", "arrow_left", "settings", "start_wave",
            "speed", "ad", "library", "troops", "towers", "tasks", "field_guide", "daily_reward", "star",
            "threat", "music", "sound", "language", "range", "performance", "route",
            "statistics", "saves"]

UPGRADE_ICONS = ["tower_damage", "rate_of_fire", "tower_range", "critical_hit", "tower_hp",
                 "workers", "worker_speed", "worker_capacity", "tower_max_workers", "wall_hp",
                 "enemy_bolts", "hut_capacity", "sniper_rof", "gunner_rof", "bomber_rof"]


def missing():
    s = Svg(64, 64)
    s.add(R(1, 1, 62, 62, "#FF00FF", stroke="#000000", sw=2))
    for i in range(4):
        for j in range(4):
            if (i + j) % 2:
                s.add(R(1 + i * 15.5, 1 + j * 15.5, 15.5, 15.5, "#000000", stroke=None))
    s.add(LINE(8, 8, 56, 56, WHITE, 5))
    s.add(LINE(56, 8, 8, 56, WHITE, 5))
    return s


def sprites():
    out = {}
    for name in UPGRADE_ICONS:
        out["Icons/Upgrades/%s" % name] = upgrade_icon(name)
    for i in range(9):
        out["Icons/Quests/achivement_%d" % i] = quest_icon(i)
    for name in UI_NAMES:
        out["ui/%s" % name] = ui_icon(name)
    out["missing"] = missing()
    return out
