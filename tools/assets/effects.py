"""Board effects: connection line pieces, bursts, selection, ice break, finger pointer and the
spawner clock parts. All 128x128 (sparks 32x32) with transparent backgrounds.

Line pieces are drawn so that neighbouring pieces join seamlessly: a straight piece runs from edge
to edge through the centre, a corner piece joins the centres of two edges through the centre.
Rows grow upward on the board, so "down" is the bottom edge of the picture.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw

import common as C

T = 128

LINE_GLOW = (255, 170, 40)
LINE_BODY = (255, 226, 90)
LINE_CORE = (255, 255, 236)


def _line_piece(points, caps=False):
    """Glowing line through `points` (in 0..128 picture coordinates, may extend past edges)."""
    ss = C.SS
    pad = T  # draw on a 3x canvas so the glow continues across the picture edges
    big = T * 3 * ss

    def pts(scale_pts):
        return [((x + pad) * ss, (y + pad) * ss) for x, y in scale_pts]

    def mask(width):
        m = C.new_mask(big, big)
        d = ImageDraw.Draw(m)
        p = pts(points)
        d.line(p, fill=255, width=int(width * ss), joint="curve")
        r = width * ss / 2
        ends = [p[0], p[-1]] if caps else []
        # Round joints everywhere (and caps when asked).
        for (x, y) in p[1:-1] + ends:
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        return m

    img = C.new_layer(big, big)
    img.alpha_composite(C.glow(mask(26), 9 * ss, LINE_GLOW, 1.6))
    C.fill_mask(img, mask(16), LINE_BODY)
    C.fill_mask(img, mask(7), LINE_CORE)
    img = img.crop((pad * ss, pad * ss, (pad + T) * ss, (pad + T) * ss))
    return C.downsample(img, T, T)


def _corner(dx, dy):
    """Corner joining the edge centre in direction dx (-1 left, +1 right) and dy (-1 up, +1 down)."""
    c = T / 2
    r = 22  # radius of the rounded turn
    a = (c + dx * (T / 2 + 40), c)
    b = (c, c + dy * (T / 2 + 40))
    # Rounded turn: quarter arc whose centre sits diagonally off the corner point.
    ox, oy = c + dx * r, c + dy * r
    arc = []
    # Points from (c + dx*r, c) to (c, c + dy*r) around (ox, oy).
    a0 = math.atan2(c - oy, (c + dx * r) - ox)
    a1 = math.atan2((c + dy * r) - oy, c - ox)
    da = a1 - a0
    while da > math.pi:
        da -= 2 * math.pi
    while da < -math.pi:
        da += 2 * math.pi
    for i in range(17):
        t = a0 + da * i / 16
        arc.append((ox + r * math.cos(t), oy + r * math.sin(t)))
    return _line_piece([a] + arc + [b])


def burst(seed=7):
    """"ItemExplore": a golden star burst with sparkles."""
    ss = C.SS
    s = T * ss
    c = s / 2
    rng = random.Random(seed)
    img = C.radial_gradient(s, s, c, c, s / 2, [(0, (255, 255, 240, 230)), (0.25, (255, 230, 120, 170)),
                                                (0.6, (255, 170, 60, 40)), (1, (255, 150, 40, 0))])
    rays = C.new_mask(s, s)
    d = ImageDraw.Draw(rays)
    n = 12
    for i in range(n):
        a = math.radians(i * 360 / n + rng.uniform(-6, 6))
        ln = (0.40 if i % 2 == 0 else 0.28) * s
        w = math.radians(5 if i % 2 == 0 else 4)
        d.polygon([(c + math.cos(a - w) * 10 * ss, c + math.sin(a - w) * 10 * ss),
                   (c + math.cos(a) * ln, c + math.sin(a) * ln),
                   (c + math.cos(a + w) * 10 * ss, c + math.sin(a + w) * 10 * ss)], fill=255)
    img.alpha_composite(C.glow(rays, 3 * ss, (255, 190, 60), 1.2))
    C.fill_mask(img, rays, (255, 246, 190, 255))
    d = C.Painter(img)
    core = C.star_points(c, c, 22 * ss, 9 * ss, 4, -90)
    d.polygon(core, fill=(255, 255, 255, 255))
    for _ in range(10):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(0.22, 0.44) * s
        x, y = c + math.cos(a) * rr, c + math.sin(a) * rr
        sz = rng.uniform(3, 6) * ss
        d.polygon(C.star_points(x, y, sz, sz * 0.3, 4, -90), fill=(255, 255, 220, 240))
    return C.downsample(img, T, T)


def spark(size=32, color=(255, 244, 190)):
    ss = C.SS
    s = size * ss
    img = C.radial_gradient(s, s, s / 2, s / 2, s / 2, [(0, color + (200,)), (0.5, color + (60,)),
                                                        (1, color + (0,))])
    d = C.Painter(img)
    d.polygon(C.star_points(s / 2, s / 2, s * 0.48, s * 0.1, 4, -90), fill=(255, 255, 255, 255))
    return C.downsample(img, size, size)


def select_ring():
    """"Select": a glowing golden frame around the tile with corner sparkles."""
    ss = C.SS
    s = T * ss
    m = 5 * ss
    outer = C.rounded_mask(s, s, (m, m, s - m, s - m), 20 * ss)
    inner = C.rounded_mask(s, s, (m + 6 * ss, m + 6 * ss, s - m - 6 * ss, s - m - 6 * ss), 15 * ss)
    ring = ImageChops.subtract(outer, inner)
    img = C.new_layer(s, s)
    img.alpha_composite(C.glow(ring, 5 * ss, (255, 200, 40), 1.5))
    C.fill_mask(img, ring, C.vgradient(s, s, [(0, (255, 250, 200)), (1, (255, 200, 60))]))
    thin = ImageChops.subtract(C.shrink_mask(outer, 2 * ss), C.rounded_mask(
        s, s, (m + 4 * ss, m + 4 * ss, s - m - 4 * ss, s - m - 4 * ss), 16 * ss))
    C.fill_mask(img, thin, (255, 255, 255, 200))
    d = C.Painter(img)
    for (x, y, r) in ((m + 6, m + 6, 11), (T - m - 6, T - m - 6, 9)):
        d.polygon(C.star_points(x * ss, y * ss, r * ss, r * ss * 0.25, 4, -90), fill=(255, 255, 255, 255))
    return C.downsample(img, T, T)


def hint_glow():
    """"HintGlow": a soft pulsing halo drawn behind a hinted tile."""
    ss = C.SS
    s = T * ss
    m = 10 * ss
    mk = C.rounded_mask(s, s, (m, m, s - m, s - m), 18 * ss)
    img = C.glow(mk, 8 * ss, (120, 230, 255), 0.9)
    ring = ImageChops.subtract(mk, C.shrink_mask(mk, 3 * ss))
    C.fill_mask(img, ring, (220, 250, 255, 200))
    return C.downsample(img, T, T)


def _shard_points(cx, cy, ang, length, width):
    ca, sa = math.cos(ang), math.sin(ang)
    px, py = -sa, ca
    return [(cx + ca * length, cy + sa * length), (cx + px * width, cy + py * width),
            (cx - ca * length * 0.5, cy - sa * length * 0.5), (cx - px * width * 0.7, cy - py * width * 0.7)]


def ice_break(seed=11):
    """"IceBreakParticle": ice shards flying out of a frosty puff."""
    ss = C.SS
    s = T * ss
    c = s / 2
    rng = random.Random(seed)
    img = C.radial_gradient(s, s, c, c, s * 0.5, [(0, (230, 248, 255, 200)), (0.35, (170, 220, 255, 110)),
                                                  (1, (150, 210, 255, 0))])
    for i in range(11):
        a = i * 2 * math.pi / 11 + rng.uniform(-0.2, 0.2)
        dist = rng.uniform(0.18, 0.36) * s
        x, y = c + math.cos(a) * dist, c + math.sin(a) * dist
        ln = rng.uniform(11, 17) * ss
        wd = rng.uniform(5, 8) * ss
        pts = _shard_points(x, y, a + rng.uniform(-0.5, 0.5), ln, wd)
        sm = C.polygon_mask(s, s, pts)
        img.alpha_composite(C.shadow(sm, (0, ss), ss, 0.25, (30, 80, 140)))
        C.fill_mask(img, sm, C.vgradient(s, s, [(0, (236, 250, 255)), (1, (130, 196, 245))]))
        d = C.Painter(img)
        d.line([pts[0], pts[1]], fill=(255, 255, 255, 255), width=int(1.2 * ss))
    d = C.Painter(img)
    for _ in range(8):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(0.1, 0.45) * s
        x, y = c + math.cos(a) * rr, c + math.sin(a) * rr
        sz = rng.uniform(2.5, 5) * ss
        d.polygon(C.star_points(x, y, sz, sz * 0.3, 4, -90), fill=(255, 255, 255, 230))
    return C.downsample(img, T, T)


def ice_shard():
    ss = C.SS
    s = 32 * ss
    img = C.new_layer(s, s)
    pts = _shard_points(s / 2, s / 2, math.radians(-60), 13 * ss, 6 * ss)
    sm = C.polygon_mask(s, s, pts)
    C.fill_mask(img, sm, C.vgradient(s, s, [(0, (240, 252, 255)), (1, (120, 190, 245))]))
    C.Painter(img).line([pts[0], pts[1]], fill=(255, 255, 255, 255), width=int(1.5 * ss))
    edge = ImageChops.subtract(sm, C.shrink_mask(sm, ss))
    C.fill_mask(img, edge, (70, 140, 210, 200))
    return C.downsample(img, 32, 32)


def finger():
    """Pointing hand, finger up; the fingertip is near the top centre of the picture."""
    ss = C.SS
    s = T * ss
    k = ss
    skin_top, skin_bot = (255, 236, 210), (250, 204, 160)
    outline = (84, 58, 60)
    parts = C.new_mask(s, s)
    d = ImageDraw.Draw(parts)
    d.rounded_rectangle((50 * k, 6 * k, 74 * k, 76 * k), radius=12 * k, fill=255)       # index finger
    d.rounded_rectangle((40 * k, 56 * k, 102 * k, 112 * k), radius=18 * k, fill=255)    # palm and fist
    for i, y in enumerate((60, 74, 88)):                                                # folded fingers
        d.rounded_rectangle((70 * k, y * k, 108 * k, (y + 16) * k), radius=8 * k, fill=255)
    d.ellipse((24 * k, 66 * k, 54 * k, 90 * k), fill=255)                              # thumb
    cuff = (44 * k, 104 * k, 100 * k, 124 * k)
    img = C.new_layer(s, s)
    both = ImageChops.lighter(parts, C.rounded_mask(s, s, cuff, 6 * k))
    img.alpha_composite(C.shadow(both, (3 * k, 4 * k), 4 * k, 0.35))
    grown = C.grow_mask(both, 4 * k)
    C.fill_mask(img, grown, outline)
    C.fill_mask(img, parts, C.vgradient(s, s, [(0, skin_top), (1, skin_bot)]))
    dd = C.Painter(img)
    # Creases between the folded fingers and the nail.
    for y in (74, 88):
        dd.line((80 * k, y * k, 104 * k, y * k), fill=outline + (190,), width=int(2.5 * k))
    dd.rounded_rectangle((55 * k, 10 * k, 69 * k, 26 * k), radius=6 * k, fill=(255, 246, 238, 255))
    C.fill_mask(img, C.rounded_mask(s, s, cuff, 6 * k), C.vgradient(s, s, [(0, (110, 190, 255)), (1, (50, 120, 230))]))
    # Highlight on the finger.
    dd.rounded_rectangle((54 * k, 30 * k, 59 * k, 62 * k), radius=3 * k, fill=(255, 255, 255, 140))
    return C.downsample(img, T, T)


def clock_face():
    ss = C.SS
    s = T * ss
    c = s / 2
    img = C.new_layer(s, s)
    rim = C.ellipse_mask(s, s, (4 * ss, 4 * ss, s - 4 * ss, s - 4 * ss))
    img.alpha_composite(C.shadow(rim, (0, 3 * ss), 3 * ss, 0.4))
    C.fill_mask(img, rim, C.vgradient(s, s, [(0, (255, 190, 80)), (1, (236, 110, 40))]))
    face = C.ellipse_mask(s, s, (14 * ss, 14 * ss, s - 14 * ss, s - 14 * ss))
    C.fill_mask(img, face, C.vgradient(s, s, [(0, (255, 255, 255)), (1, (236, 240, 250))]))
    img.alpha_composite(C.inner_bevel(rim, 3 * ss, light_a=0.6, dark_a=0.2))
    d = C.Painter(img)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        r0 = (40 if i % 3 == 0 else 44) * ss
        r1 = 48 * ss
        d.line((c + math.cos(a) * r0, c + math.sin(a) * r0, c + math.cos(a) * r1, c + math.sin(a) * r1),
               fill=(90, 80, 110, 255), width=int((4 if i % 3 == 0 else 2.5) * ss))
    return C.downsample(img, T, T)


def clock_fill():
    """Filled radially by the game as the clock runs; sits on the face inside the ticks."""
    ss = C.SS
    s = T * ss
    img = C.new_layer(s, s)
    m = C.ellipse_mask(s, s, (16 * ss, 16 * ss, s - 16 * ss, s - 16 * ss))
    C.fill_mask(img, m, C.radial_gradient(s, s, s / 2, s / 2, s * 0.42,
                                          [(0, (255, 120, 110, 150)), (1, (240, 60, 70, 190))]))
    return C.downsample(img, T, T)


def clock_hand():
    """Hand pointing up from the picture centre (the pivot)."""
    ss = C.SS
    s = T * ss
    c = s / 2
    img = C.new_layer(s, s)
    hm = C.new_mask(s, s)
    d = ImageDraw.Draw(hm)
    d.polygon([(c - 5 * ss, c + 10 * ss), (c - 3 * ss, c - 38 * ss), (c, c - 44 * ss), (c + 3 * ss, c - 38 * ss),
               (c + 5 * ss, c + 10 * ss)], fill=255)
    img.alpha_composite(C.shadow(hm, (ss, 2 * ss), 1.5 * ss, 0.35))
    C.fill_mask(img, hm, (60, 52, 80))
    d = C.Painter(img)
    d.ellipse((c - 8 * ss, c - 8 * ss, c + 8 * ss, c + 8 * ss), fill=(240, 80, 70, 255))
    d.ellipse((c - 3 * ss, c - 3 * ss, c + 3 * ss, c + 3 * ss), fill=(255, 230, 200, 255))
    return C.downsample(img, T, T)


CONFETTI = {"red": (240, 78, 78), "orange": (255, 150, 52), "yellow": (255, 210, 50), "green": (88, 200, 96),
            "blue": (64, 140, 240), "purple": (150, 102, 230)}


def confetti(colour, k):
    """A small paper piece for decorative bursts; shapes alternate between strip, disc and star."""
    ss = C.SS
    s = 32 * ss
    img = C.new_layer(s, s)
    if k % 3 == 0:
        m = C.rounded_mask(s, s, (11 * ss, 4 * ss, 21 * ss, 28 * ss), 3 * ss).rotate(30 + k * 17,
                                                                                 resample=Image.BICUBIC)
    elif k % 3 == 1:
        m = C.ellipse_mask(s, s, (7 * ss, 7 * ss, 25 * ss, 25 * ss))
    else:
        m = C.polygon_mask(s, s, C.star_points(s / 2, s / 2 + ss, 13 * ss, 6 * ss))
    C.fill_mask(img, m, C.vgradient(s, s, [(0, C.lighten(colour, 0.35)), (1, C.darken(colour, 0.1))]))
    C.fill_mask(img, ImageChops.subtract(m, C.shrink_mask(m, ss)), C.darken(colour, 0.35) + (200,))
    return C.downsample(img, 32, 32)


def generate(reg):
    c = T / 2
    reg.image("long_line", "Images/Effects/long_line.png", _line_piece([(-40, c), (T + 40, c)]), "effects")
    reg.image("short_line", "Images/Effects/short_line.png", _line_piece([(8, c), (T - 8, c)], caps=True),
              "effects")
    corners = {"line_angle_left_down": (-1, 1), "line_angle_left_up": (-1, -1),
               "line_angle_right_down": (1, 1), "line_angle_right_up": (1, -1)}
    for name, (dx, dy) in corners.items():
        reg.image(name, "Images/Effects/%s.png" % name, _corner(dx, dy), "effects")
    reg.image("ItemExplore", "Images/Effects/ItemExplore.png", burst(), "effects")
    reg.image("spark", "Images/Effects/spark.png", spark(), "effects")
    reg.image("Select", "Images/Effects/Select.png", select_ring(), "effects")
    reg.image("HintGlow", "Images/Effects/HintGlow.png", hint_glow(), "effects")
    reg.image("IceBreakParticle", "Images/Effects/IceBreakParticle.png", ice_break(), "effects")
    reg.image("ice_shard", "Images/Effects/ice_shard.png", ice_shard(), "effects")
    reg.image("finger", "Images/Effects/finger.png", finger(), "effects")
    reg.image("clock_face", "Images/Effects/clock_face.png", clock_face(), "effects")
    reg.image("clock_fill", "Images/Effects/clock_fill.png", clock_fill(), "effects")
    reg.image("clock_hand", "Images/Effects/clock_hand.png", clock_hand(), "effects")
    for k, (name, col) in enumerate(CONFETTI.items()):
        reg.image("confetti_" + name, "Images/Effects/confetti_%s.png" % name, confetti(col, k), "effects")
