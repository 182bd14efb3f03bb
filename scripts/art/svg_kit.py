"""Small kit for drawing Morvale's flat SVG sprites.

Only what SDL2_image's SVG reader understands: shapes, paths, linear and radial gradients,
transforms and opacity. No text, no filters, no CSS.
"""

import re

# The palette (see design.md, "Art direction").
SAND = "#E9C98B"
SAND_MID = "#D9AE6A"
SAND_SHADE = "#B98B4E"
ROCK = "#8C7663"
ROCK_DARK = "#6B5646"
BLUE = "#2F6FA8"
TEAL = "#3E9EB5"
WHITE = "#EAF2F5"
RED = "#C23B33"
PURPLE = "#7A3D96"
OLIVE = "#556B2F"
GOLD = "#F2C230"
CYAN = "#39B5E0"
BADGE = "#B07CF2"
DANGER = "#F05A28"
SLATE = "#1F2733"
ACCENT = "#F29E38"
WOOD = "#A4743F"
STEEL = "#4A5A6A"
SKIN = "#F0C49A"
EYE = "#FFF6D8"
INK = "#22262E"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def dark(c, t=0.45):
    return mix(c, "#000000", t)


def light(c, t=0.35):
    return mix(c, "#FFFFFF", t)


def grey(c, keep=0.15, lift=0.05):
    """The colour with almost all of its hue drained (a deserted, abandoned look)."""
    r, g, b = _rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    y = y + (255 - y) * lift
    return _hex([y + (v - y) * keep for v in (r, g, b)])


def greyed(svg_text, keep=0.15):
    return re.sub(r"#[0-9A-Fa-f]{6}", lambda m: grey(m.group(0), keep), svg_text)


def _num(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def style(fill=None, stroke="auto", sw=1.2, op=None, fop=None, lj="round", lc="round", dash=None):
    parts = []
    parts.append('fill="%s"' % (fill if fill else "none"))
    if stroke == "auto":
        stroke = dark(fill) if fill and fill.startswith("#") else None
    if stroke:
        parts.append('stroke="%s" stroke-width="%s" stroke-linejoin="%s" stroke-linecap="%s"'
                     % (stroke, _num(sw), lj, lc))
    if dash:
        parts.append('stroke-dasharray="%s"' % dash)
    if op is not None:
        parts.append('opacity="%s"' % _num(op))
    if fop is not None:
        parts.append('fill-opacity="%s"' % _num(fop))
    return " ".join(parts)


def E(cx, cy, rx, ry, fill, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        _num(cx), _num(cy), _num(rx), _num(ry), style(fill, **kw))


def C(cx, cy, r, fill, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (_num(cx), _num(cy), _num(r), style(fill, **kw))


def R(x, y, w, h, fill, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        _num(x), _num(y), _num(w), _num(h), _num(rx), style(fill, **kw))


def P(d, fill, **kw):
    return '<path d="%s" %s/>' % (d, style(fill, **kw))


def POLY(points, fill, **kw):
    pts = " ".join("%s,%s" % (_num(x), _num(y)) for x, y in points)
    return '<polygon points="%s" %s/>' % (pts, style(fill, **kw))


def LINE(x1, y1, x2, y2, color, sw=1.2, op=None, dash=None):
    extra = (' opacity="%s"' % _num(op)) if op is not None else ""
    if dash:
        extra += ' stroke-dasharray="%s"' % dash
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round"%s/>' % (_num(x1), _num(y1), _num(x2), _num(y2), color,
                                             _num(sw), extra))


def PL(points, color, sw=1.2, op=None):
    pts = " ".join("%s,%s" % (_num(x), _num(y)) for x, y in points)
    extra = (' opacity="%s"' % _num(op)) if op is not None else ""
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round" stroke-linecap="round"%s/>' % (pts, color, _num(sw), extra))


def limb(points, color, w=3.0, outline=1.1):
    """A rounded limb: a dark stroke under a coloured one, so it has its own outline."""
    return PL(points, dark(color), w + 2 * outline) + PL(points, color, w)


def G(body, tx=0, ty=0, sx=None, sy=None, rot=None, op=None, about=None):
    tr = []
    if tx or ty:
        tr.append("translate(%s %s)" % (_num(tx), _num(ty)))
    if rot is not None:
        if about:
            tr.append("rotate(%s %s %s)" % (_num(rot), _num(about[0]), _num(about[1])))
        else:
            tr.append("rotate(%s)" % _num(rot))
    if sx is not None:
        tr.append("scale(%s %s)" % (_num(sx), _num(sy if sy is not None else sx)))
    attrs = ""
    if tr:
        attrs += ' transform="%s"' % " ".join(tr)
    if op is not None:
        attrs += ' opacity="%s"' % _num(op)
    return "<g%s>%s</g>" % (attrs, "".join(body) if isinstance(body, list) else body)


def cylinder(cx, ytop, ybot, rx, ry, side, top, sw=1.2, stroke="auto"):
    """An upright cylinder seen from a slight tilt: a front face and its top ellipse."""
    d = "M%s,%s L%s,%s A%s,%s 0 0 0 %s,%s L%s,%s Z" % (
        _num(cx - rx), _num(ytop), _num(cx - rx), _num(ybot), _num(rx), _num(ry),
        _num(cx + rx), _num(ybot), _num(cx + rx), _num(ytop))
    return P(d, side, sw=sw, stroke=stroke) + E(cx, ytop, rx, ry, top, sw=sw,
                                                 stroke=dark(side) if stroke == "auto" else stroke)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Svg:
    """One sprite: a canvas with its gradients and shapes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0
        self.margin = 0      # transparent border on every side; keeps the canvas centre
        self.recolor = None  # a function applied to every colour of the finished picture

    def _id(self, kind):
        self._n += 1
        return "%s%d" % (kind, self._n)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self._id("r")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (
            _num(o), c, _num(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">%s</radialGradient>' % (
            gid, _num(cx * 100.0), _num(cy * 100.0), _num(r * 100.0), s))
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self._id("l")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (
            _num(o), c, _num(a)) for o, c, a in stops)
        self.defs.append(
            '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>' % (
                gid, _num(x1 * 100.0), _num(y1 * 100.0), _num(x2 * 100.0), _num(y2 * 100.0), s))
        return "url(#%s)" % gid

    def add(self, *shapes):
        for s in shapes:
            if isinstance(s, (list, tuple)):
                self.body.extend(s)
            else:
                self.body.append(s)
        return self

    def shadow(self, cx, cy, rx, ry, strength=0.38):
        fill = self.radial([(0, "#5A3A1A", strength), (0.7, "#5A3A1A", strength * 0.55),
                            (1, "#5A3A1A", 0)])
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            _num(cx), _num(cy), _num(rx), _num(ry), fill))
        return self

    def glow(self, cx, cy, r, color, strength=0.6, ry=None):
        fill = self.radial([(0, color, strength), (0.5, color, strength * 0.45), (1, color, 0)])
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            _num(cx), _num(cy), _num(r), _num(ry if ry else r), fill))
        return self

    def text(self):
        defs = ("<defs>%s</defs>" % "".join(self.defs)) if self.defs else ""
        m = self.margin
        w, h = self.w + 2 * m, self.h + 2 * m
        out = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
               'viewBox="%s %s %s %s">%s%s</svg>\n' % (w, h, -m, -m, w, h, defs,
                                                       "".join(self.body)))
        if self.recolor:
            out = re.sub(r"#[0-9A-Fa-f]{6}", lambda m: self.recolor(m.group(0)), out)
        return out
