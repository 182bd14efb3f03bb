"""Figures and what flies: enemies, the boss bomber, workers, projectiles, effects, loot."""

import math

from svg_kit import *  # noqa: F401,F403
from svg_kit import Svg


def _eyes(sh, x, y, gap=4.5, r=2.2, angry=True, pupil=INK):
    for dx in (-gap / 2, gap / 2):
        sh.append(E(x + dx, y, r, r * 1.1, EYE, stroke=INK, sw=0.8))
        sh.append(C(x + dx + r * 0.35, y + 0.2, r * 0.45, pupil, stroke=None))
    if angry:
        sh.append(LINE(x - gap / 2 - r, y - r - 1.2, x - 0.6, y - r + 0.4, INK, 1.3))
        sh.append(LINE(x + gap / 2 + r, y - r - 1.2, x + 0.6, y - r + 0.4, INK, 1.3))


def _halo(shapes):
    """Flyers get a pale outer rim round their silhouette, so they read apart from walkers."""
    return [G(shapes, op=1.0)]


# ---- Enemies --------------------------------------------------------------------------------
# Each canvas is centred on the footprint. Walkers stand on it; flyers hover above their shadow.

def meatball(pose, frame):
    s = Svg(48, 48)
    cx, cy = 24, 24
    s.shadow(cx, cy + 1, 13, 4)
    bob = -2 if (pose == "move" and frame == 1) else 0
    sh = []
    # Stubby feet.
    fl, fr = (-3, 3) if frame == 0 else (3, -3)
    if pose == "attack":
        fl, fr = -4, 4
    sh.append(E(cx - 5 + fl * 0.5, cy - 1, 4, 2.6, dark(RED, 0.35), stroke=INK, sw=1.2))
    sh.append(E(cx + 5 + fr * 0.5, cy - 1, 4, 2.6, dark(RED, 0.35), stroke=INK, sw=1.2))
    body_y = cy - 12 + bob
    lean = 4 if pose == "attack" else 0
    sh.append(C(cx + lean, body_y, 11.5, RED, stroke=INK, sw=2.4))
    sh.append(C(cx + lean - 4, body_y - 4.5, 3.2, light(RED, 0.35), stroke=None))
    for (dx, dy) in [(5, 4), (-6, 5), (7, -4)]:
        sh.append(C(cx + lean + dx, body_y + dy, 1.2, dark(RED, 0.3), stroke=None))
    _eyes(sh, cx + lean + 2, body_y - 2, gap=6, r=2.4)
    if pose == "attack":
        sh.append(P("M%s,%s q4,4 8,0 z" % (cx + lean - 1, body_y + 4), INK, stroke=INK, sw=1))
        sh.append(POLY([(cx + lean, body_y + 4.2), (cx + lean + 1.2, body_y + 6),
                        (cx + lean + 2.4, body_y + 4.2)], WHITE, stroke=None))
    else:
        sh.append(P("M%s,%s q3,2 6,0" % (cx + lean - 1, body_y + 5), None, stroke=INK, sw=1.4))
    s.add(sh)
    return s


def punk(pose, frame):
    s = Svg(52, 92)
    cx, cy = 26, 46
    s.shadow(cx, cy + 1, 11, 3.5)
    sh = []
    jacket, pants, skin = PURPLE, "#3A2A48", "#D9A07A"
    step = [(-4, 4), (4, -4)][frame % 2] if pose == "move" else (-3, 5)
    bob = -1 if (pose == "move" and frame == 1) else 0
    hip = (cx, cy - 12 + bob)
    sh.append(limb([hip, (cx + step[0], cy - 1)], pants, 3.6))
    sh.append(limb([hip, (cx + step[1], cy - 1)], pants, 3.6))
    for x in (step[0], step[1]):
        sh.append(E(cx + x + 1.2, cy - 0.5, 3, 1.8, INK, stroke=None))
    # Torso: a purple jacket with spikes on the shoulder.
    sh.append(R(cx - 6, cy - 25 + bob, 12, 14, jacket, rx=4, stroke=INK, sw=1.5))
    sh.append(POLY([(cx - 6, cy - 24 + bob), (cx - 9, cy - 27 + bob), (cx - 4, cy - 25 + bob)],
                   WHITE, stroke=INK, sw=0.8))
    sh.append(LINE(cx, cy - 23 + bob, cx, cy - 12 + bob, dark(jacket, 0.3), 1.0))
    # Arm with the bat.
    if pose == "attack":
        sh.append(limb([(cx + 2, cy - 21 + bob), (cx + 9, cy - 17), (cx + 14, cy - 20)], jacket,
                       3.2))
        sh.append(G(R(cx + 13, cy - 34, 4, 17, WOOD, rx=2, stroke=INK, sw=1.2), rot=60,
                    about=(cx + 15, cy - 20)))
    else:
        swing = 3 if frame % 2 == 0 else -2
        sh.append(limb([(cx + 2, cy - 21 + bob), (cx + 5 + swing, cy - 14), (cx + 8 + swing,
                                                                             cy - 12)], jacket,
                       3.2))
        sh.append(G(R(cx + 6 + swing, cy - 30, 4, 17, WOOD, rx=2, stroke=INK, sw=1.2), rot=20,
                    about=(cx + 8 + swing, cy - 12)))
    sh.append(limb([(cx - 3, cy - 21 + bob), (cx - 7, cy - 14 + bob)], jacket, 3.0))
    # Head with the mohawk.
    hy = cy - 31 + bob
    sh.append(C(cx + 1, hy, 6.2, skin, stroke=INK, sw=1.4))
    sh.append(POLY([(cx - 5, hy - 4), (cx - 4, hy - 13), (cx - 1, hy - 6), (cx + 1, hy - 15),
                    (cx + 3, hy - 6), (cx + 6, hy - 13), (cx + 6, hy - 3)], "#E0428A", stroke=INK,
                   sw=1.2))
    _eyes(sh, cx + 3, hy, gap=4.2, r=1.7)
    sh.append(LINE(cx + 1.5, hy + 3.5, cx + 5.5, hy + 3, INK, 1.2))
    s.add(sh)
    return s


def jetman(pose, frame):
    s = Svg(56, 100)
    cx, cy = 28, 50
    s.shadow(cx, cy + 2, 10, 3, 0.28)
    bob = -2 if frame == 1 else 0
    y0 = cy - 24 + bob  # the flyer's centre, well above its shadow
    sh = []
    suit, pack = OLIVE, "#3F4A2A"
    # Pale halo: the flyer's silhouette drawn bigger in a light tone first.
    halo = EYE
    sh.append(C(cx, y0 - 4, 13.5, halo, stroke=None, op=0.55))
    # Flame from the pack.
    fl = 13 if frame == 0 else 9
    sh.append(P("M%s,%s q3,%s 6,0 z" % (cx - 11, y0 + 6, fl * 1.4), ACCENT, stroke=DANGER, sw=1.0))
    sh.append(P("M%s,%s q1.5,%s 3,0 z" % (cx - 9.5, y0 + 6, fl * 0.8), GOLD, stroke=None))
    # Jetpack.
    sh.append(R(cx - 13, y0 - 12, 8, 18, pack, rx=3, stroke=INK, sw=1.2))
    sh.append(R(cx - 12, y0 - 10, 2, 12, light(pack, 0.3), rx=1, stroke=None))
    # Legs trailing back, body leaning forward.
    sh.append(limb([(cx - 2, y0 + 4), (cx - 7, y0 + 12), (cx - 12, y0 + 14)], suit, 3.4, 1.0))
    sh.append(limb([(cx + 1, y0 + 4), (cx - 2, y0 + 13), (cx - 6, y0 + 16)], suit, 3.4, 1.0))
    sh.append(R(cx - 6, y0 - 10, 12, 15, suit, rx=5, stroke=INK, sw=1.2))
    sh.append(R(cx - 5, y0 - 3, 10, 2.5, GOLD, rx=1, stroke=INK, sw=0.6))
    # Arm, throwing when it attacks.
    if pose == "attack":
        sh.append(limb([(cx + 3, y0 - 7), (cx + 9, y0 - 12), (cx + 13, y0 - 16)], suit, 3.0, 1.0))
        sh.append(C(cx + 14, y0 - 18, 3.2, PURPLE, stroke=INK, sw=1.0))
    else:
        sh.append(limb([(cx + 3, y0 - 7), (cx + 9, y0 - 3), (cx + 13, y0 - 4)], suit, 3.0, 1.0))
    # Head: leather helmet and goggles.
    hy = y0 - 15
    sh.append(C(cx + 2, hy, 6, "#C98E66", stroke=INK, sw=1.2))
    sh.append(P("M%s,%s a6.4,6.4 0 0 1 12.8,0 z" % (cx - 4.4, hy - 0.5), "#6B4A2E", stroke=INK,
                sw=1.1))
    sh.append(R(cx + 1, hy - 2.2, 8.5, 4, "#6B4A2E", rx=2, stroke=INK, sw=0.9))
    sh.append(C(cx + 6.6, hy - 0.2, 1.8, EYE, stroke=INK, sw=0.7))
    sh.append(C(cx + 3, hy - 0.2, 1.8, EYE, stroke=INK, sw=0.7))
    sh.append(LINE(cx + 3.5, hy + 3.5, cx + 7, hy + 3.1, INK, 1.0))
    s.add(sh)
    return s


def pyroman(pose, frame):
    s = Svg(100, 84)
    cx, cy = 50, 42
    s.shadow(cx, cy + 1, 15, 4.5)
    sh = []
    suit, tank, mask = "#8E2A24", "#5A5F2E", "#3A3A3A"
    step = [(-4, 4), (4, -4)][frame % 2] if pose == "move" else (-4, 5)
    bob = -1 if (pose == "move" and frame == 1) else 0
    hip = (cx, cy - 14 + bob)
    sh.append(limb([hip, (cx + step[0], cy - 1)], dark(suit, 0.25), 4.6, 1.2))
    sh.append(limb([hip, (cx + step[1], cy - 1)], dark(suit, 0.25), 4.6, 1.2))
    for x in step:
        sh.append(R(cx + x - 3, cy - 3, 7, 3.5, INK, rx=1.2, stroke=None))
    # The fuel tanks on the back: two squat cylinders.
    for dx in (-15, -9):
        sh.append(cylinder(cx + dx, cy - 34 + bob, cy - 14 + bob, 4, 1.6, tank, light(tank, 0.2),
                           sw=1.6, stroke=INK))
    sh.append(R(cx - 17, cy - 28 + bob, 14, 3, "#8C7663", rx=1, stroke=INK, sw=1.0))
    # Bulky body, square silhouette.
    sh.append(R(cx - 8, cy - 32 + bob, 17, 19, suit, rx=3, stroke=INK, sw=2.0, lj="miter"))
    sh.append(R(cx - 6, cy - 30 + bob, 4, 14, light(suit, 0.25), rx=1.5, stroke=None))
    sh.append(R(cx - 8, cy - 18 + bob, 17, 3.5, INK, stroke=None))
    sh.append(R(cx - 1, cy - 18 + bob, 4, 3.5, GOLD, stroke=None))
    # The flamethrower held forward, pilot flame at its tip.
    gun_y = cy - 22 + bob + (0 if pose == "move" else -2)
    sh.append(R(cx + 2, gun_y - 2.5, 20, 5, STEEL, rx=2, stroke=INK, sw=1.4))
    sh.append(R(cx + 19, gun_y - 3.5, 5, 7, dark(STEEL, 0.2), rx=1.5, stroke=INK, sw=1.2))
    sh.append(limb([(cx + 2, cy - 28 + bob), (cx + 8, gun_y + 1)], suit, 3.6, 1.2))
    sh.append(P("M%s,%s q-8,8 -18,6" % (cx + 6, gun_y + 2), None, stroke=INK, sw=1.6))
    if pose == "attack":
        sh.append(P("M%s,%s q10,-9 24,-2 q-8,2 -2,5 q-12,4 -22,2 z" % (cx + 24, gun_y),
                    ACCENT, stroke=DANGER, sw=1.2))
        sh.append(P("M%s,%s q8,-4 14,-1 q-6,3 -14,2 z" % (cx + 24, gun_y), GOLD, stroke=None))
    else:
        f = 3.4 if frame == 0 else 2.6
        sh.append(E(cx + 26, gun_y, f, f * 0.7, ACCENT, stroke=DANGER, sw=0.8))
    # Head in a gas mask with pale lenses.
    hy = cy - 38 + bob
    sh.append(R(cx - 6, hy - 6, 13, 12, mask, rx=5, stroke=INK, sw=1.8))
    sh.append(C(cx + 5, hy - 1, 2.2, EYE, stroke=INK, sw=0.8))
    sh.append(C(cx + 0.5, hy - 1, 2.2, EYE, stroke=INK, sw=0.8))
    sh.append(C(cx + 4, hy + 4.5, 2.5, STEEL, stroke=INK, sw=1.0))
    s.add(sh)
    return s


def truck(pose, frame):
    s = Svg(96, 136)
    cx, cy = 46, 68
    s.shadow(cx, cy + 2, 38, 8)
    sh = []
    body, trim = OLIVE, RED
    bob = -1 if frame == 1 else 0
    # Wheels first, then the body over them.
    for wx in (-24, -4, 22):
        sh.append(C(cx + wx, cy - 5, 7.5, INK, stroke="#000000", sw=1.6))
        sh.append(C(cx + wx, cy - 5, 3.4, STEEL, stroke=None))
        a = math.radians(45 * frame + wx * 3)
        sh.append(LINE(cx + wx - 3 * math.cos(a), cy - 5 - 3 * math.sin(a),
                       cx + wx + 3 * math.cos(a), cy - 5 + 3 * math.sin(a), INK, 1.2))
    by = cy - 12 + bob
    # Cargo bed with armour plates, then the cab.
    sh.append(R(cx - 36, by - 20, 46, 20, body, rx=2, stroke=INK, sw=2.6, lj="miter"))
    sh.append(R(cx - 36, by - 24, 46, 6, light(body, 0.2), rx=1, stroke=INK, sw=2.0,
                lj="miter"))
    for x in (-30, -18, -6):
        sh.append(C(cx + x, by - 10, 1.6, light(body, 0.45), stroke=INK, sw=0.7))
    sh.append(R(cx - 36, by - 6, 46, 4, trim, stroke=INK, sw=1.2))
    sh.append(P("M%s,%s h16 l10,10 v16 h-26 z" % (cx + 10, by - 26), body, stroke=INK, sw=2.6,
                lj="miter"))
    sh.append(P("M%s,%s h10 l7,7 h-17 z" % (cx + 13, by - 23), "#9FD3E0", stroke=INK, sw=1.4,
                lj="miter"))
    sh.append(R(cx + 30, by - 6, 8, 6, STEEL, rx=1, stroke=INK, sw=1.4))
    sh.append(C(cx + 33, by - 11, 2.2, EYE, stroke=INK, sw=0.9))
    # Cannon on the bed, aimed up the road; it recoils and flashes when it fires.
    recoil = -4 if pose == "attack" else 0
    sh.append(cylinder(cx - 14, by - 30, by - 23, 9, 3.5, dark(body, 0.15), light(body, 0.1),
                       sw=2.0, stroke=INK))
    sh.append(G(R(cx - 16 + recoil, by - 50, 6, 24, STEEL, rx=2, stroke=INK, sw=1.8), rot=35,
                about=(cx - 14, by - 30)))
    if pose == "attack":
        tip = (cx - 14 + 24 * math.sin(math.radians(35)) + 1, by - 30 - 22 * math.cos(
            math.radians(35)))
        sh.append(POLY(star_points(tip[0], tip[1], 8, 3.5, 7), GOLD, stroke=DANGER, sw=1.0))
    s.add(sh)
    return s


def boss_bomber(frame):
    s = Svg(180, 150)
    cx, cy = 90, 75
    s.shadow(cx, cy + 10, 60, 10, 0.3)
    y0 = cy - 34
    body, wing, trim = PURPLE, dark(PURPLE, 0.2), RED
    sh = []
    sh.append(E(cx, y0, 70, 32, EYE, stroke=None, op=0.25))
    # Wings (seen from above, a little tilted), tail, then the fuselage.
    sh.append(POLY([(cx - 10, y0 - 6), (cx - 74, y0 + 2), (cx - 76, y0 + 12), (cx - 10, y0 + 10)],
                   wing, stroke=INK, sw=2.2))
    sh.append(POLY([(cx + 10, y0 - 6), (cx + 74, y0 + 2), (cx + 76, y0 + 12), (cx + 10, y0 + 10)],
                   wing, stroke=INK, sw=2.2))
    for x in (-60, -44, 44, 60):
        sh.append(LINE(cx + x, y0 + 1, cx + x, y0 + 11, trim, 2.2))
    sh.append(POLY([(cx - 6, y0 - 38), (cx - 26, y0 - 44), (cx - 26, y0 - 36), (cx - 4, y0 - 28)],
                   wing, stroke=INK, sw=1.8))
    sh.append(POLY([(cx + 6, y0 - 38), (cx + 26, y0 - 44), (cx + 26, y0 - 36), (cx + 4, y0 - 28)],
                   wing, stroke=INK, sw=1.8))
    sh.append(P("M%s,%s c-12,0 -14,-40 -8,-56 c3,-8 13,-8 16,0 c6,16 4,56 -8,56 z" % (
        cx, y0 + 26), body, stroke=INK, sw=2.6))
    sh.append(P("M%s,%s c-3,-14 -3,-30 0,-42" % (cx - 5, y0 + 14), None, stroke=light(body, 0.4),
                sw=2.6))
    sh.append(E(cx, y0 + 8, 5, 7, "#9FD3E0", stroke=INK, sw=1.4))
    # Skull-like nose markings: two pale eyes.
    sh.append(C(cx - 3.5, y0 + 20, 2, EYE, stroke=INK, sw=0.8))
    sh.append(C(cx + 3.5, y0 + 20, 2, EYE, stroke=INK, sw=0.8))
    # Engines and spinning propellers.
    for ex in (-36, 36):
        sh.append(R(cx + ex - 6, y0 - 6, 12, 24, dark(body, 0.3), rx=5, stroke=INK, sw=1.8))
        sh.append(C(cx + ex, y0 + 19, 3, STEEL, stroke=INK, sw=1.0))
        ang = 0 if frame == 0 else 45
        for k in range(2):
            a = math.radians(ang + 90 * k)
            sh.append(LINE(cx + ex - 14 * math.cos(a), y0 + 19 - 5 * math.sin(a),
                           cx + ex + 14 * math.cos(a), y0 + 19 + 5 * math.sin(a), INK, 2.6,
                           op=0.75))
        sh.append(E(cx + ex, y0 + 19, 15, 5.5, WHITE, stroke=None, op=0.18))
    # The nuke hanging under the belly.
    sh.append(E(cx, y0 - 4, 5, 10, "#2F2F2F", stroke=GOLD, sw=1.4))
    s.add(sh)
    return s


# ---- Workers (56 x 60, footprint at 28, 30; the figure faces right) ---------------------------

SHIRT, OVERALL, HAT = TEAL, BLUE, WHITE


def _worker_head(sh, x, y, mood="calm"):
    sh.append(C(x, y, 5.2, SKIN, stroke="#9A6A48", sw=1.1))
    # Hard hat with a brim on the front.
    sh.append(P("M%s,%s a5.8,5.4 0 0 1 11.6,0 z" % (x - 5.8, y - 1.2), HAT, stroke="#5C7380",
                sw=1.1))
    sh.append(R(x - 2, y - 2.2, 10, 2.2, HAT, rx=1, stroke="#5C7380", sw=0.9))
    sh.append(R(x - 1.2, y - 6.4, 2.4, 4.4, ACCENT, rx=1, stroke=None))
    if mood == "panic":
        sh.append(E(x + 2.6, y + 1, 1.3, 1.5, EYE, stroke=INK, sw=0.6))
        sh.append(E(x + 4.8, y + 2.6, 1.1, 1.5, INK, stroke=None))
        sh.append(P("M%s,%s q1,-3 2.5,-4" % (x - 5, y - 4), None, stroke=CYAN, sw=1.3))
        sh.append(C(x - 6, y - 1, 1.1, CYAN, stroke=None))
    else:
        sh.append(C(x + 2.6, y + 0.8, 0.9, INK, stroke=None))
        sh.append(P("M%s,%s q1.4,1 2.8,0" % (x + 2.2, y + 3), None, stroke="#9A6A48", sw=0.9))


def _worker_body(sh, hip, chest, legs, arms, mood="calm", head=None):
    for foot in legs:
        sh.append(limb([hip, foot], OVERALL, 3.4, 1.0))
        sh.append(E(foot[0] + 1, foot[1] + 0.4, 2.8, 1.5, "#3B2E26", stroke=None))
    sh.append(limb([hip, chest], OVERALL, 8.0, 1.0))
    sh.append(limb([(hip[0], hip[1] - 2), (chest[0], chest[1] - 1)], SHIRT, 5.0, 0.0))
    sh.append(R(chest[0] - 1, chest[1] + 1.5, 2, 2, GOLD, rx=0.5, stroke=None))
    for arm in arms:
        sh.append(limb([(chest[0], chest[1] - 1)] + arm, SHIRT, 2.8, 1.0))
        sh.append(C(arm[-1][0], arm[-1][1], 1.7, SKIN, stroke="#9A6A48", sw=0.7))
    hx, hy = head if head else (chest[0] + 1, chest[1] - 7)
    _worker_head(sh, hx, hy, mood)


def _barrow(sh, x, y, tilt=0, load=True):
    parts = []
    parts.append(C(x + 14, y - 2.5, 3.5, INK, stroke="#000000", sw=0.8))
    parts.append(C(x + 14, y - 2.5, 1.3, STEEL, stroke=None))
    parts.append(LINE(x - 3, y - 12, x + 14, y - 3, dark(WOOD), 2.2))
    if load:
        for (dx, dy) in [(4, -14), (8, -15), (11, -13), (6, -17)]:
            parts.append(C(x + dx, y + dy, 2.2, GOLD, stroke=dark(GOLD), sw=0.7))
    parts.append(P("M%s,%s h17 l-3,8 h-12 z" % (x + 1, y - 13), STEEL, stroke=dark(STEEL),
                   sw=1.1))
    parts.append(R(x + 2, y - 12.5, 14, 1.6, light(STEEL, 0.35), rx=0.8, stroke=None))
    sh.append(G(parts, rot=tilt, about=(x + 14, y - 2.5)) if tilt else G(parts))


WORKER_SCALE = 1.25


def worker(pose, frame):
    s = Svg(64, 84)
    cx, cy = 32, 42
    s.shadow(cx, cy + 0.5, 8 * WORKER_SCALE, 2.6 * WORKER_SCALE)
    sh = []
    if pose == "idle":
        _worker_body(sh, (cx, cy - 8), (cx, cy - 15), [(cx - 2, cy), (cx + 2, cy)],
                     [[(cx - 3, cy - 10), (cx - 3, cy - 7)], [(cx + 3, cy - 10), (cx + 4, cy - 7)]])
    elif pose == "walk":
        spread = [(-4, 4), (0, 0), (4, -4)][frame]
        bob = -1 if frame == 1 else 0
        hip, chest = (cx, cy - 8 + bob), (cx + 1, cy - 15 + bob)
        legs = [(cx + spread[0], cy), (cx + spread[1] + (1 if frame == 1 else 0), cy)]
        arms = [[(cx - spread[0] * 0.6, cy - 10 + bob), (cx - spread[0], cy - 7 + bob)],
                [(cx + 1 - spread[1] * 0.6 + 1, cy - 10 + bob), (cx - spread[1] + 2, cy - 7 + bob)]]
        _worker_body(sh, hip, chest, legs, arms)
    elif pose == "carry":
        spread = [(-5, 2), (1, -4)][frame]
        hip, chest = (cx - 2, cy - 8), (cx, cy - 14)
        _barrow(sh, cx + 5, cy)
        _worker_body(sh, hip, chest, [(cx - 2 + spread[0], cy), (cx - 2 + spread[1], cy)],
                     [[(cx + 4, cy - 11), (cx + 7, cy - 11)]])
    elif pose == "build":
        hip, chest = (cx - 2, cy - 6), (cx, cy - 12)
        up = frame == 0
        hand = (cx + 6, cy - 20) if up else (cx + 9, cy - 8)
        _worker_body(sh, hip, chest, [(cx - 6, cy), (cx + 3, cy)],
                     [[(cx + 4, cy - 12 if up else cy - 10), hand]])
        ang = -60 if up else 10
        sh.append(G([R(hand[0] - 1, hand[1] - 10, 2, 11, WOOD, rx=1, stroke=dark(WOOD), sw=0.8),
                     R(hand[0] - 4, hand[1] - 12, 8, 4, STEEL, rx=1, stroke=INK, sw=0.9)],
                    rot=ang + 90, about=hand))
        if not up:
            sh.append(POLY(star_points(cx + 19, cy - 4, 4, 1.6, 4), GOLD, stroke=None))
    elif pose == "dump":
        hip, chest = (cx - 2, cy - 8), (cx, cy - 14)
        _barrow(sh, cx + 5, cy, tilt=35, load=False)
        for (dx, dy) in [(21, -6), (24, -2), (19, -1)]:
            sh.append(C(cx + dx, cy + dy, 2.2, GOLD, stroke=dark(GOLD), sw=0.7))
        _worker_body(sh, hip, chest, [(cx - 6, cy), (cx - 1, cy)],
                     [[(cx + 4, cy - 16), (cx + 7, cy - 18)]])
    elif pose == "loot":
        hip, chest = (cx - 3, cy - 8), (cx + 4, cy - 12)
        _worker_body(sh, hip, chest, [(cx - 6, cy), (cx - 1, cy)],
                     [[(cx + 8, cy - 7), (cx + 11, cy - 3)], [(cx + 6, cy - 7), (cx + 9, cy - 2)]],
                     head=(cx + 9, cy - 16))
    else:  # panic: running with the arms up
        spread = [(-6, 5), (5, -6)][frame]
        hip, chest = (cx - 1, cy - 9), (cx + 1, cy - 16)
        wave = 2 if frame else -2
        _worker_body(sh, hip, chest, [(cx + spread[0], cy - (1 if frame else 0)),
                                      (cx + spread[1], cy - (0 if frame else 1))],
                     [[(cx - 3, cy - 20), (cx - 5 + wave, cy - 26)],
                      [(cx + 4, cy - 20), (cx + 6 - wave, cy - 26)]], mood="panic")
        for (dx, dy) in [(-9, -22), (10, -24)]:
            sh.append(P("M%s,%s q-1.6,2.6 0,3.4 q1.6,-0.8 0,-3.4 z" % (cx + dx, cy + dy), CYAN,
                        stroke=dark(CYAN), sw=0.6))
    k = WORKER_SCALE
    s.add(G(sh, tx=cx - cx * k, ty=cy - cy * k, sx=k))
    return s


# ---- Projectiles (pointing right) ----------------------------------------------------------

def projectiles():
    out = {}
    s = Svg(20, 10)
    s.add(P("M1,5 L10,3 L10,7 Z", GOLD, stroke=None, op=0.55))
    s.add(R(8, 2.8, 9, 4.4, light(GOLD, 0.3), rx=2.2, stroke=dark(GOLD), sw=0.9))
    out["projectile/bullet_normal"] = s
    s = Svg(34, 8)
    s.add(P("M1,4 L22,2.5 L22,5.5 Z", CYAN, stroke=None, op=0.6))
    s.add(R(18, 2.4, 14, 3.2, WHITE, rx=1.6, stroke=TEAL, sw=0.9))
    out["projectile/bullet_sniper"] = s
    s = Svg(14, 8)
    s.add(P("M1,4 L7,2.5 L7,5.5 Z", ACCENT, stroke=None, op=0.6))
    s.add(C(9, 4, 2.6, GOLD, stroke=DANGER, sw=0.9))
    out["projectile/bullet_gunner"] = s
    s = Svg(22, 16)
    s.add(POLY([(3, 2), (8, 8), (3, 14)], STEEL, stroke=INK, sw=0.9))
    s.add(E(12, 8, 8, 5.5, "#2E3440", stroke=INK, sw=1.2))
    s.add(E(10, 6, 3, 1.6, light(STEEL, 0.4), stroke=None))
    s.add(R(16, 6.5, 4, 3, DANGER, rx=1, stroke=None))
    out["projectile/shell"] = s
    s = Svg(16, 16)
    s.add(C(8, 9, 5.5, PURPLE, stroke=INK, sw=1.3))
    s.add(R(6, 1.5, 4, 3.5, STEEL, rx=1, stroke=INK, sw=0.8))
    s.add(P("M10,3 q3,-2 4,1", None, stroke=GOLD, sw=1.0))
    s.add(C(6.5, 7.5, 1.6, light(PURPLE, 0.45), stroke=None))
    out["projectile/jetpack_bomb"] = s
    s = Svg(24, 12)
    s.add(P("M2,6 L8,3 L8,9 Z", ACCENT, stroke=None, op=0.5))
    s.add(P("M6,2.5 h10 q6,0 7,3.5 q-1,3.5 -7,3.5 h-10 z", OLIVE, stroke=INK, sw=1.1))
    s.add(R(9, 2.5, 2.2, 7, RED, stroke=None))
    out["projectile/truck_shell"] = s
    # The nuke falls nose down.
    s = Svg(40, 76)
    s.add(POLY([(8, 4), (32, 4), (26, 18), (14, 18)], STEEL, stroke=INK, sw=1.4))
    s.add(R(18, 4, 4, 14, GOLD, stroke=None))
    s.add(P("M20,72 c-12,0 -14,-18 -14,-30 c0,-14 6,-24 14,-24 c8,0 14,10 14,24 "
            "c0,12 -2,30 -14,30 z", "#2E3440", stroke=INK, sw=1.8))
    s.add(R(7, 34, 26, 7, GOLD, stroke=INK, sw=1.0))
    for x in (10, 17, 24):
        s.add(POLY([(x, 34), (x + 4, 34), (x + 1, 41), (x - 3, 41)], INK, stroke=None))
    s.add(C(20, 52, 5, GOLD, stroke=INK, sw=1.0))
    for k in range(3):
        a = math.radians(-90 + k * 120)
        s.add(P("M20,52 L%s,%s A4.5,4.5 0 0 1 %s,%s Z" % (
            20 + 4.5 * math.cos(a - 0.5), 52 + 4.5 * math.sin(a - 0.5),
            20 + 4.5 * math.cos(a + 0.5), 52 + 4.5 * math.sin(a + 0.5)), INK, stroke=None))
    s.add(P("M12,30 q0,-8 4,-10", None, stroke=light(STEEL, 0.4), sw=2.0))
    out["projectile/nuke"] = s
    s = Svg(90, 54)
    s.add(E(45, 27, 42, 24, DANGER, stroke=DANGER, sw=2.4, fop=0.18, dash="8,5"))
    s.add(E(45, 27, 22, 12.5, None, stroke=DANGER, sw=2.0))
    s.add(LINE(45, 6, 45, 18, DANGER, 2.4))
    s.add(LINE(45, 36, 45, 48, DANGER, 2.4))
    s.add(LINE(10, 27, 26, 27, DANGER, 2.4))
    s.add(LINE(64, 27, 80, 27, DANGER, 2.4))
    out["projectile/nuke_shadow"] = s
    return out


# ---- Effects ------------------------------------------------------------------------------

def _burst(s, cx, cy, r, n=9, inner=0.55, col=GOLD, edge=DANGER, rot=-90):
    s.add(POLY(star_points(cx, cy, r, r * inner, n, rot), col, stroke=edge, sw=1.3))


def effects():
    out = {}
    for f in range(3):
        s = Svg(64, 64)
        r = [14, 24, 28][f]
        if f < 2:
            s.glow(32, 32, r + 6, ACCENT, 0.7)
            _burst(s, 32, 32, r, 10, 0.6, ACCENT, DANGER, rot=-90 + f * 17)
            _burst(s, 32, 32, r * 0.62, 8, 0.6, GOLD, None, rot=-70)
            s.add(C(32, 32, r * 0.28, "#FFF6D8", stroke=None))
        else:
            for (dx, dy, rr, col) in [(-10, 6, 11, "#7A746E"), (10, 4, 12, "#8C8680"),
                                      (0, -8, 13, "#A39D97"), (-4, 10, 9, "#6B6560")]:
                s.add(C(32 + dx, 32 + dy, rr, col, stroke=dark(col, 0.3), sw=1.0, op=0.85))
            s.add(C(30, 30, 5, ACCENT, stroke=None, op=0.7))
        out["fx/explosion_%d" % f] = s
    s = Svg(240, 240)
    s.glow(120, 120, 120, ACCENT, 0.75)
    s.add(C(120, 120, 80, None, stroke="#FFF6D8", sw=6, op=0.7))
    _burst(s, 120, 120, 86, 14, 0.62, ACCENT, DANGER)
    _burst(s, 120, 120, 58, 12, 0.6, GOLD, None, rot=-75)
    s.add(C(120, 120, 26, "#FFFBEA", stroke=None))
    out["fx/nuke_blast"] = s
    s = Svg(24, 24)
    _burst(s, 12, 12, 11, 7, 0.45, GOLD, ACCENT)
    s.add(C(12, 12, 3.5, "#FFF6D8", stroke=None))
    out["fx/muzzle_flash"] = s
    s = Svg(24, 24)
    for k in range(6):
        a = math.radians(k * 60 + 15)
        s.add(LINE(12 + 4 * math.cos(a), 12 + 4 * math.sin(a), 12 + 10 * math.cos(a),
                   12 + 10 * math.sin(a), WHITE, 2.2))
    s.add(C(12, 12, 3.5, GOLD, stroke=None))
    out["fx/hit_spark"] = s
    for f in range(2):
        s = Svg(36, 36)
        pts = [(-6, 6, 8), (6, 4, 9), (0, -6, 10)] if f == 0 else [(-7, 3, 9), (7, 7, 7),
                                                                  (1, -4, 11)]
        for (dx, dy, r) in pts:
            s.add(C(18 + dx, 18 + dy, r, "#8A857F", stroke="#5E5A55", sw=1.1, op=0.8))
        s.add(C(15, 12, 3, "#B5B0AA", stroke=None, op=0.8))
        out["fx/smoke_%d" % f] = s
    s = Svg(36, 18)
    for (dx, dy, r) in [(-8, 2, 4.5), (0, -1, 6), (9, 2, 4)]:
        s.add(C(18 + dx, 9 + dy, r, SAND, stroke=SAND_SHADE, sw=1.0, op=0.85))
    out["fx/dust"] = s
    s = Svg(14, 28)
    s.add(P("M1,1 h12 q0,14 -6,26 q-6,-12 -6,-26 z", ACCENT, stroke=DANGER, sw=1.1))
    s.add(P("M4,1 h6 q0,9 -3,16 q-3,-7 -3,-16 z", GOLD, stroke=None))
    out["fx/jet_flame"] = s
    s = Svg(56, 28)
    s.add(P("M2,14 q14,-12 34,-10 q-6,3 2,5 q12,1 16,5 q-4,4 -16,5 q-8,1 -2,5 q-20,2 -34,-10 z",
            ACCENT, stroke=DANGER, sw=1.3))
    s.add(P("M4,14 q12,-6 26,-5 q-4,3 4,5 q-8,3 -4,5 q-14,1 -26,-5 z", GOLD, stroke=None))
    s.add(E(9, 14, 4, 2.5, "#FFF6D8", stroke=None))
    out["fx/fire"] = s
    s = Svg(44, 44)
    for (dx, dy, r) in [(-8, 4, 9), (8, 5, 8), (0, -6, 10), (0, 8, 7)]:
        s.add(C(22 + dx, 22 + dy, r, "#F4EEE6", stroke="#B5ADA3", sw=1.2, op=0.9))
    for (x, y) in [(8, 8), (37, 12), (34, 36)]:
        s.add(POLY(star_points(x, y, 4, 1.6, 4), GOLD, stroke=None))
    out["fx/death_puff"] = s
    s = Svg(56, 36)
    s.add(E(28, 22, 24, 11, None, stroke=GOLD, sw=2.4, op=0.9))
    for k in range(8):
        a = math.radians(k * 45)
        s.add(LINE(28 + 16 * math.cos(a), 20 + 8 * math.sin(a), 28 + 26 * math.cos(a),
                   20 + 13 * math.sin(a), light(GOLD, 0.4), 2.0))
    out["fx/bag_appear"] = s
    s = Svg(60, 60)
    s.glow(30, 34, 28, GOLD, 0.55, ry=22)
    out["fx/bag_glow"] = s
    return out


# ---- Loot and markers ----------------------------------------------------------------------

def bolt_symbol(cx, cy, r, sw=1.2):
    """The bolt currency: a gold hex nut."""
    pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
           for a in range(0, 360, 60)]
    return [POLY(pts, GOLD, stroke=dark(GOLD, 0.5), sw=sw),
            C(cx, cy, r * 0.42, "#B98B20", stroke=dark(GOLD, 0.5), sw=sw * 0.8),
            P("M%s,%s l%s,%s" % (cx - r * 0.55, cy - r * 0.55, r * 0.45, -r * 0.2), None,
              stroke=light(GOLD, 0.6), sw=sw * 1.3)]


def drop_symbol(cx, cy, r, sw=1.2):
    """The drop currency: a cyan droplet."""
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        cx, cy - r * 1.3, cx + r * 0.3, cy - r * 0.7, cx + r, cy - r * 0.1, cx + r * 0.95,
        cy + r * 0.4, cx + r * 0.9, cy + r * 1.1, cx - r * 0.9, cy + r * 1.1, cx - r * 0.95,
        cy + r * 0.4)
    d2 = "M%s,%s C%s,%s %s,%s %s,%s Z" % (cx - r * 0.95, cy + r * 0.4, cx - r, cy - r * 0.1,
                                         cx - r * 0.3, cy - r * 0.7, cx, cy - r * 1.3)
    return [P(d + " " + d2, CYAN, stroke=dark(CYAN, 0.5), sw=sw),
            P("M%s,%s q%s,%s %s,%s" % (cx - r * 0.45, cy + r * 0.1, 0, r * 0.5, r * 0.4,
                                       r * 0.65), None, stroke=light(CYAN, 0.6), sw=sw * 1.2)]


def loot():
    out = {}
    for kind in ("bolts", "drops"):
        s = Svg(40, 40)
        cx, cy = 20, 20
        s.shadow(cx, cy + 1, 12, 3.5)
        sack = "#C9A06A"
        s.add(P("M%s,%s c-10,0 -12,-6 -10,-11 c2,-5 6,-7 6,-9 h8 c0,2 4,4 6,9 c2,5 0,11 -10,11 z"
                % (cx, cy + 1), sack, stroke="#6B4A2E", sw=1.3))
        s.add(P("M%s,%s l-3,-4 h12 l-3,4 z" % (cx - 4, cy - 18), sack, stroke="#6B4A2E", sw=1.1))
        s.add(R(cx - 5, cy - 19, 10, 2.4, GOLD if kind == "bolts" else CYAN, rx=1,
                stroke=INK, sw=0.7))
        s.add(P("M%s,%s q-3,-3 -2,-10" % (cx - 6, cy - 2), None, stroke=light(sack, 0.35), sw=1.6))
        sym = bolt_symbol(cx + 1, cy - 7, 5, 1.0) if kind == "bolts" else drop_symbol(
            cx + 1, cy - 7, 4.3, 1.0)
        s.add(sym)
        out["loot/bag_%s" % kind] = s
    s = Svg(24, 24)
    s.add(bolt_symbol(12, 12, 10, 1.4))
    out["indicator/coin"] = s
    s = Svg(44, 44)
    s.glow(22, 22, 22, DANGER, 0.45)
    s.add(POLY(star_points(22, 22, 19, 10, 8, -90), DANGER, stroke=dark(DANGER, 0.4), sw=1.6))
    s.add(POLY(star_points(22, 22, 13, 8, 8, -68), GOLD, stroke=None))
    s.add(R(19.5, 11, 5, 13, WHITE, rx=2.2, stroke=INK, sw=1.0))
    s.add(C(22, 29.5, 2.8, WHITE, stroke=INK, sw=1.0))
    out["indicator/critical"] = s
    out.update(number_glyphs())
    s = Svg(20, 16)
    s.add(POLY([(2, 10), (7, 3), (15, 2), (18, 9), (12, 14), (4, 14)], "#8C7663",
               stroke=dark("#8C7663", 0.45), sw=1.4))
    s.add(POLY([(7, 4), (14, 3), (12, 7), (7, 8)], light("#8C7663", 0.35), stroke=None))
    out["fx/rubble_chunk"] = s
    return out


# The strokes of the floating numbers' glyphs on a 20 x 28 canvas: a stroke of ink under a
# white one, so a tint colours the figure and the outline stays dark on any ground.
_GLYPH_STROKES = {
    "0": [[(4, 4), (16, 4), (16, 24), (4, 24), (4, 4)]],
    "1": [[(6, 8), (11, 4), (11, 24)]],
    "2": [[(4, 4), (16, 4), (16, 14), (4, 14), (4, 24), (16, 24)]],
    "3": [[(4, 4), (16, 4), (16, 24), (4, 24)], [(7, 14), (16, 14)]],
    "4": [[(4, 4), (4, 14), (16, 14)], [(15, 4), (15, 24)]],
    "5": [[(16, 4), (4, 4), (4, 14), (16, 14), (16, 24), (4, 24)]],
    "6": [[(16, 4), (4, 4), (4, 24), (16, 24), (16, 14), (4, 14)]],
    "7": [[(4, 4), (16, 4), (9, 24)]],
    "8": [[(4, 4), (16, 4), (16, 24), (4, 24), (4, 4)], [(4, 14), (16, 14)]],
    "9": [[(16, 14), (4, 14), (4, 4), (16, 4), (16, 24), (4, 24)]],
    "plus": [[(4, 14), (16, 14)], [(10, 8), (10, 20)]],
    "k": [[(5, 4), (5, 24)], [(16, 4), (6, 14), (16, 24)]],
}


def number_glyphs():
    out = {}
    for name, strokes in _GLYPH_STROKES.items():
        s = Svg(20, 28)
        s.margin = 1
        for pts in strokes:
            s.add(PL(pts, INK, 7.5))
        for pts in strokes:
            s.add(PL(pts, "#FFFFFF", 3.6))
        out["indicator/n%s" % name if len(name) == 1 and name.isdigit() else "indicator/%s" % name] = s
    return out


# What tells the enemy kinds apart at phone size without their colours: each stands on a
# ground mark of its own shape (ball: ring, punk: diamond, jet man: hollow ring, pyroman: a
# wedge pointing ahead, truck: a long plate) in its accent colour with a darker rim, and the
# small figures are drawn larger than they were designed. (name: accent, figure scale)
_KIND_MARKS = {"meatball": (RED, 1.1), "punk": ("#E0428A", 1.18), "jetman": ("#9DB84E", 1.18),
               "pyroman": (ACCENT, 1.15), "truck": ("#7C8F3A", 1.0)}


def _kind_mark(name, cx, cy):
    col, _ = _KIND_MARKS[name]
    kw = dict(stroke=dark(col, 0.45), sw=1.8, fop=0.5)
    if name == "meatball":
        return E(cx, cy, 12.5, 4.8, col, **kw)
    if name == "punk":
        return POLY([(cx - 13, cy), (cx, cy - 5.5), (cx + 13, cy), (cx, cy + 5.5)], col, **kw)
    if name == "jetman":
        # A flyer's mark is hollow: only a rim under it, with a dot where it will land.
        return (E(cx, cy + 2, 11.5, 4.4, None, stroke=dark(col, 0.2), sw=2.6)
                + E(cx, cy + 2, 11.5, 4.4, None, stroke=col, sw=1.2) + C(cx, cy + 2, 1.6, col, stroke=None))
    if name == "pyroman":
        return POLY([(cx - 12, cy - 5.5), (cx + 15, cy), (cx - 12, cy + 5.5)], col, **kw)
    return R(cx - 36, cy - 6, 72, 12, col, rx=5, **kw)


def _marked(name, s):
    """The kind's ground mark joins its shadow (the first shape, which a hit frame drops) and the
    figure is enlarged about its footprint, the canvas centre."""
    _, k = _KIND_MARKS[name]
    cx, cy = s.w / 2.0, s.h / 2.0
    s.body[0] += _kind_mark(name, cx, cy)
    if k != 1.0:
        s.body[1:] = [G(s.body[1:], tx=cx * (1 - k), ty=cy * (1 - k), sx=k)]
    return s


def route_marks():
    """The route preview's trail pieces, laid end to end along the coming wave's way and pointing
    ahead (right): three marks 27 apart on an 81 x 24 canvas, one piece every 81, so the marks
    keep their step from piece to piece. Each walking kind's marks are in its accent colour and
    the shape of its ground mark; the flyers' piece is a dash; "route/target" rings what the
    wave will attack."""
    out = {}
    step = 27
    for name, (col, _) in _KIND_MARKS.items():
        if name == "jetman":
            continue
        s = Svg(81, 24)
        kw = dict(stroke=dark(col, 0.5), sw=1.6)
        for k in range(3):
            cx = step / 2.0 + k * step
            if name == "meatball":
                s.add(C(cx, 12, 5.5, col, **kw))
            elif name == "punk":
                s.add(POLY([(cx - 8, 12), (cx, 6.5), (cx + 8, 12), (cx, 17.5)], col, **kw))
            elif name == "pyroman":
                s.add(POLY([(cx - 7, 6), (cx + 8, 12), (cx - 7, 18), (cx - 3, 12)], col, **kw))
            else:
                s.add(R(cx - 8, 8.5, 16, 7, col, rx=2.5, **kw))
            s.add(C(cx - 1.5, 10.5, 1.5, light(col, 0.6), stroke=None, op=0.9))
        out["route/%s" % name] = s
    col = _KIND_MARKS["jetman"][0]
    s = Svg(81, 12)
    for x in (4, 44):
        s.add(R(x, 3.5, 33, 5, col, rx=2.5, stroke=dark(col, 0.5), sw=1.4))
        s.add(R(x + 4, 4.6, 16, 1.4, light(col, 0.6), rx=0.7, stroke=None, op=0.9))
    out["route/flight"] = s
    s = Svg(80, 48)
    s.add(E(40, 24, 36, 19, DANGER, stroke=dark(DANGER, 0.3), sw=3.2, fop=0.12))
    s.add(E(40, 24, 36, 19, None, stroke=WHITE, sw=1.0, op=0.7))
    s.add(E(40, 24, 24, 12.5, None, stroke=DANGER, sw=2.0, dash="7,5", op=0.9))
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        x0, y0 = 40 + dx * 30, 24 + dy * 15.5
        x1, y1 = 40 + dx * 40, 24 + dy * 23
        s.add(LINE(x0, y0, x1, y1, DANGER, 3.0))
    out["route/target"] = s
    return out


def sprites():
    out = {}
    kinds = {"meatball": meatball, "punk": punk, "jetman": jetman, "pyroman": pyroman,
             "truck": truck}
    for name, base in kinds.items():
        def fn(pose, f, base=base, name=name):
            return _marked(name, base(pose, f))
        for f in range(2):
            out["enemy/%s/move_%d" % (name, f)] = fn("move", f)
        out["enemy/%s/attack_0" % name] = fn("attack", 0)
        hit = fn("move", 0)
        hit.body = hit.body[1:]  # no shadow: only the figure flashes
        hit.recolor = lambda c: mix(c, "#FFFFFF", 0.88)
        out["enemy/%s/hit_0" % name] = hit
    for f in range(2):
        out["enemy/boss_bomber/move_%d" % f] = boss_bomber(f)
    frames = {"idle": 1, "walk": 3, "carry": 2, "build": 2, "dump": 1, "loot": 1, "panic": 2}
    for pose, n in frames.items():
        for f in range(n):
            out["worker/%s_%d" % (pose, f)] = worker(pose, f)
    out.update(projectiles())
    out.update(effects())
    out.update(loot())
    out.update(route_marks())
    return out
