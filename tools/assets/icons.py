"""Icon shapes as greyscale masks (255 = inside), drawn at any size.

Each function takes the mask size s (square) and returns an "L" image; callers colour them.
Coordinates are written for a 100-unit box and scaled.
"""

import math

from PIL import ImageChops, ImageDraw

import common as C


def _u(s):
    return s / 100.0


def cross(s):
    u = _u(s)
    a = C.thick_line_mask(s, s, [(30 * u, 30 * u), (70 * u, 70 * u)], 15 * u)
    b = C.thick_line_mask(s, s, [(70 * u, 30 * u), (30 * u, 70 * u)], 15 * u)
    return ImageChops.lighter(a, b)


def pause(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((30 * u, 26 * u, 44 * u, 74 * u), radius=5 * u, fill=255)
    d.rounded_rectangle((56 * u, 26 * u, 70 * u, 74 * u), radius=5 * u, fill=255)
    return m


def play(s):
    u = _u(s)
    m = C.new_mask(s, s)
    pts = [(36 * u, 24 * u), (76 * u, 50 * u), (36 * u, 76 * u)]
    ImageDraw.Draw(m).polygon(pts, fill=255)
    return m.filter(C.ImageFilter.MaxFilter(3)) if s > 60 else m


def next_(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.polygon([(26 * u, 26 * u), (62 * u, 50 * u), (26 * u, 74 * u)], fill=255)
    d.rounded_rectangle((64 * u, 26 * u, 76 * u, 74 * u), radius=4 * u, fill=255)
    return m


def arrow_left(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.polygon([(22 * u, 50 * u), (52 * u, 22 * u), (52 * u, 38 * u), (78 * u, 38 * u), (78 * u, 62 * u),
               (52 * u, 62 * u), (52 * u, 78 * u)], fill=255)
    return m


def chevron(s, direction=1):
    u = _u(s)
    if direction > 0:
        pts = [(38 * u, 24 * u), (64 * u, 50 * u), (38 * u, 76 * u)]
    else:
        pts = [(62 * u, 24 * u), (36 * u, 50 * u), (62 * u, 76 * u)]
    return C.thick_line_mask(s, s, pts, 16 * u)


def gear(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    c = 50 * u
    d.ellipse((c - 27 * u, c - 27 * u, c + 27 * u, c + 27 * u), fill=255)
    for i in range(8):
        a = math.radians(i * 45)
        w = math.radians(11)
        pts = [(c + math.cos(a - w) * 24 * u, c + math.sin(a - w) * 24 * u),
               (c + math.cos(a - w * 0.7) * 37 * u, c + math.sin(a - w * 0.7) * 37 * u),
               (c + math.cos(a + w * 0.7) * 37 * u, c + math.sin(a + w * 0.7) * 37 * u),
               (c + math.cos(a + w) * 24 * u, c + math.sin(a + w) * 24 * u)]
        d.polygon(pts, fill=255)
    d.ellipse((c - 11 * u, c - 11 * u, c + 11 * u, c + 11 * u), fill=0)
    return m


def speaker(s, waves=True):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((18 * u, 38 * u, 34 * u, 62 * u), radius=3 * u, fill=255)
    d.polygon([(30 * u, 38 * u), (52 * u, 20 * u), (52 * u, 80 * u), (30 * u, 62 * u)], fill=255)
    if waves:
        for r, w in ((14, 8), (27, 8)):
            arc = C.arc_points(52 * u, 50 * u, r * u + 6 * u, -45, 45, 24)
            m = ImageChops.lighter(m, C.thick_line_mask(s, s, arc, w * u))
    return m


def slash(s):
    u = _u(s)
    return C.thick_line_mask(s, s, [(20 * u, 80 * u), (80 * u, 20 * u)], 12 * u)


def house(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    roof = C.thick_line_mask(s, s, [(18 * u, 50 * u), (50 * u, 22 * u), (82 * u, 50 * u)], 12 * u)
    d.rounded_rectangle((28 * u, 46 * u, 72 * u, 80 * u), radius=5 * u, fill=255)
    d.polygon([(30 * u, 48 * u), (50 * u, 30 * u), (70 * u, 48 * u)], fill=255)
    d.rounded_rectangle((43 * u, 58 * u, 57 * u, 81 * u), radius=3 * u, fill=0)
    return ImageChops.lighter(m, roof)


def replay(s):
    u = _u(s)
    arc = C.arc_points(50 * u, 52 * u, 24 * u, -60, 220, 40)
    m = C.thick_line_mask(s, s, arc, 12 * u)
    # Arrow head at the start of the arc, pointing along it (clockwise).
    x, y = arc[0]
    d = ImageDraw.Draw(m)
    d.polygon([(x - 14 * u, y - 10 * u), (x + 10 * u, y - 14 * u), (x + 4 * u, y + 12 * u)], fill=255)
    return m


def undo(s):
    u = _u(s)
    # The way back: a line leaves the arrow head rightward, turns down round a half circle and
    # comes back toward the left under it.
    arc = C.arc_points(56 * u, 52 * u, 19 * u, -90, 90, 36)
    m = C.thick_line_mask(s, s, [(40 * u, 33 * u)] + arc + [(34 * u, 71 * u)], 11 * u)
    ImageDraw.Draw(m).polygon([(14 * u, 33 * u), (42 * u, 15 * u), (42 * u, 51 * u)], fill=255)
    return m


def grid(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    for i in range(3):
        for j in range(3):
            x, y = 22 + i * 20, 22 + j * 20
            d.rounded_rectangle((x * u, y * u, (x + 15) * u, (y + 15) * u), radius=4 * u, fill=255)
    return m


def bars(s):
    """A bar chart: three rising bars on a base line."""
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    for i, top in enumerate((56, 40, 24)):
        x = 24 + i * 19
        d.rounded_rectangle((x * u, top * u, (x + 14) * u, 72 * u), radius=3 * u, fill=255)
    d.rounded_rectangle((20 * u, 74 * u, 80 * u, 80 * u), radius=3 * u, fill=255)
    return m


def bag(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((22 * u, 38 * u, 78 * u, 82 * u), radius=9 * u, fill=255)
    handle = C.arc_points(50 * u, 40 * u, 15 * u, 180, 360, 24)
    return ImageChops.lighter(m, C.thick_line_mask(s, s, handle, 7 * u))


def bulb(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.ellipse((27 * u, 14 * u, 73 * u, 60 * u), fill=255)
    d.polygon([(34 * u, 48 * u), (66 * u, 48 * u), (60 * u, 68 * u), (40 * u, 68 * u)], fill=255)
    d.rounded_rectangle((39 * u, 70 * u, 61 * u, 77 * u), radius=3 * u, fill=255)
    d.rounded_rectangle((42 * u, 80 * u, 58 * u, 87 * u), radius=3 * u, fill=255)
    return m


def shuffle(s):
    u = _u(s)
    m = C.new_mask(s, s)
    p1 = [(18 * u, 32 * u), (36 * u, 32 * u), (60 * u, 66 * u), (70 * u, 66 * u)]
    p2 = [(18 * u, 66 * u), (36 * u, 66 * u), (60 * u, 32 * u), (70 * u, 32 * u)]
    m = ImageChops.lighter(C.thick_line_mask(s, s, p1, 9 * u), C.thick_line_mask(s, s, p2, 9 * u))
    d = ImageDraw.Draw(m)
    for y in (32, 66):
        d.polygon([(68 * u, (y - 13) * u), (86 * u, y * u), (68 * u, (y + 13) * u)], fill=255)
    return m


def bolt(s):
    u = _u(s)
    m = C.new_mask(s, s)
    ImageDraw.Draw(m).polygon([(56 * u, 8 * u), (24 * u, 56 * u), (46 * u, 56 * u), (40 * u, 92 * u),
                               (76 * u, 42 * u), (54 * u, 42 * u), (62 * u, 8 * u)], fill=255)
    return m


def question(s):
    u = _u(s)
    arc = C.arc_points(50 * u, 36 * u, 15 * u, 190, 400, 30)
    pts = arc + [(50 * u, 58 * u), (50 * u, 62 * u)]
    m = C.thick_line_mask(s, s, pts, 11 * u)
    ImageDraw.Draw(m).ellipse((43 * u, 70 * u, 57 * u, 84 * u), fill=255)
    return m


def star(s):
    u = _u(s)
    m = C.new_mask(s, s)
    ImageDraw.Draw(m).polygon(C.star_points(50 * u, 53 * u, 38 * u, 16 * u), fill=255)
    return m


def dots(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    for x in (28, 50, 72):
        d.ellipse(((x - 8) * u, 42 * u, (x + 8) * u, 58 * u), fill=255)
    return m


def lock(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    shackle = C.arc_points(50 * u, 42 * u, 17 * u, 180, 360, 24)
    shackle = [(33 * u, 50 * u)] + shackle + [(67 * u, 50 * u)]
    m = ImageChops.lighter(m, C.thick_line_mask(s, s, shackle, 9 * u))
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((24 * u, 46 * u, 76 * u, 86 * u), radius=9 * u, fill=255)
    return m


def keyhole(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.ellipse((44 * u, 56 * u, 56 * u, 68 * u), fill=255)
    d.polygon([(47 * u, 64 * u), (53 * u, 64 * u), (55 * u, 78 * u), (45 * u, 78 * u)], fill=255)
    return m


def check(s):
    u = _u(s)
    return C.thick_line_mask(s, s, [(26 * u, 52 * u), (43 * u, 68 * u), (74 * u, 34 * u)], 13 * u)


def plus(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((43 * u, 22 * u, 57 * u, 78 * u), radius=5 * u, fill=255)
    d.rounded_rectangle((22 * u, 43 * u, 78 * u, 57 * u), radius=5 * u, fill=255)
    return m


def heart(s):
    u = _u(s)
    m = C.new_mask(s, s)
    d = ImageDraw.Draw(m)
    d.ellipse((18 * u, 22 * u, 52 * u, 56 * u), fill=255)
    d.ellipse((48 * u, 22 * u, 82 * u, 56 * u), fill=255)
    d.polygon([(20 * u, 46 * u), (80 * u, 46 * u), (50 * u, 82 * u)], fill=255)
    return m
