"""Interface pictures: buttons, icon buttons, panels, bars, stars, level list cells, locks,
shop icons and the logo mark. No text is drawn: the game writes its own labels.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import common as C
import icons
import tiles

BUTTON_COLOURS = {
    "green": (88, 200, 96),
    "blue": (64, 140, 240),
    "orange": (255, 150, 52),
    "red": (240, 78, 78),
    "purple": (150, 102, 230),
    "yellow": (255, 196, 40),
    "teal": (40, 190, 180),
    "gray": (160, 166, 182),
}


def _masked(layer, mask):
    layer = layer.copy()
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    return layer


def _ring(mask, px):
    return ImageChops.subtract(mask, C.shrink_mask(mask, px))


def raised(w, h, colour, radius, depth=8, ellipse=False, outline_px=2.5, gloss=True, margin=4):
    """A chunky, glossy, raised shape (the base of every button). Returns a w x h picture."""
    ss = C.SS
    W, H = w * ss, h * ss
    m = margin * ss
    dep = depth * ss
    img = C.new_layer(W, H)

    def shape(box):
        if ellipse:
            return C.ellipse_mask(W, H, box)
        return C.rounded_mask(W, H, box, radius * ss)

    full = shape((m, m, W - m, H - m))
    face = shape((m, m, W - m, H - m - dep))
    img.alpha_composite(C.shadow(full, (0, 2 * ss), 3 * ss, 0.3))
    dark = C.darken(colour, 0.28)
    C.fill_mask(img, full, dark)
    C.fill_mask(img, face, C.vgradient(W, H, [(0, C.lighten(colour, 0.35)), (0.55, colour),
                                            (1, C.darken(colour, 0.08))]))
    if gloss:
        gm = C.new_mask(W, H)
        fh = H - 2 * m - dep
        ImageDraw.Draw(gm).rounded_rectangle((m + 0.08 * (W - 2 * m), m + 0.06 * fh, W - m - 0.08 * (W - 2 * m),
                                              m + 0.48 * fh), radius=max(1, int(min(fh * 0.2, radius * ss))),
                                             fill=255)
        if ellipse:
            gm = C.ellipse_mask(W, H, (m + 0.18 * (W - 2 * m), m + 0.07 * fh, W - m - 0.18 * (W - 2 * m),
                                       m + 0.5 * fh))
        gm = ImageChops.multiply(gm, face).filter(ImageFilter.GaussianBlur(ss))
        C.fill_mask(img, gm, C.vgradient(W, H, [(0, (255, 255, 255, 120)), (0.5, (255, 255, 255, 10))]))
    C.fill_mask(img, _ring(full, outline_px * ss), C.darken(colour, 0.45) + (230,))
    return C.downsample(img, w, h)


def icon_layer(mask_fn, size, box, colour=(255, 255, 255), shadow_col=(0, 0, 0), offset=(0, 0)):
    """A coloured icon of mask_fn placed in a box (x, y, side) of a size x size picture."""
    ss = C.SS
    S = size * ss
    x, y, side = box
    im = mask_fn(int(side * ss))
    m = C.new_mask(S, S)
    m.paste(im, (int((x + offset[0]) * ss), int((y + offset[1]) * ss)))
    layer = C.new_layer(S, S)
    layer.alpha_composite(C.shadow(m, (0, 2 * ss), 1.5 * ss, 0.3, shadow_col))
    C.fill_mask(layer, m, colour)
    return C.downsample(layer, size, size)


def round_button(colour, mask_fn, size=128, icon_colour=(255, 255, 255)):
    base = raised(size, size, colour, size // 2, depth=8, ellipse=True)
    side = size * 0.58
    base.alpha_composite(icon_layer(mask_fn, size, ((size - side) / 2, (size - side) / 2 - 5, side),
                                    icon_colour, C.darken(colour, 0.6)))
    return base


def cartoon(mask_fn, size, top, bottom, outline, outline_px=6, bevel=True):
    """A colourful icon with a thick outline and a highlight, from a mask function."""
    ss = C.SS
    S = size * ss
    m = mask_fn(S)
    grown = C.grow_mask(m, (outline_px * ss) / 2)
    img = C.new_layer(S, S)
    img.alpha_composite(C.shadow(grown, (0, 3 * ss), 3 * ss, 0.3))
    C.fill_mask(img, grown, outline)
    C.fill_mask(img, m, C.vgradient(S, S, [(0, top), (1, bottom)]))
    if bevel:
        img.alpha_composite(_masked(C.inner_bevel(m, 4 * ss, light_a=0.7, dark_a=0.25), m))
    return C.downsample(img, size, size)


# --------------------------------------------------------------------------------------------
# Panels, bars and small pieces
# --------------------------------------------------------------------------------------------

def panel(w, h, frame=(112, 96, 224), inner=(255, 250, 238), radius=44, border=16):
    ss = C.SS
    W, H = w * ss, h * ss
    m = 6 * ss
    img = C.new_layer(W, H)
    outer = C.rounded_mask(W, H, (m, m, W - m, H - m), radius * ss)
    img.alpha_composite(C.shadow(outer, (0, 4 * ss), 5 * ss, 0.35))
    C.fill_mask(img, outer, C.vgradient(W, H, [(0, C.lighten(frame, 0.25)), (1, C.darken(frame, 0.15))]))
    img.alpha_composite(_masked(C.inner_bevel(outer, 4 * ss, light_a=0.6, dark_a=0.3), outer))
    b = border * ss
    inner_m = C.rounded_mask(W, H, (m + b, m + b, W - m - b, H - m - b), (radius - border * 0.6) * ss)
    C.fill_mask(img, inner_m, C.vgradient(W, H, [(0, inner), (1, C.darken(inner, 0.06))]))
    # Inner shadow along the top edge of the inner area.
    sh = ImageChops.subtract(inner_m, ImageChops.offset(inner_m, 0, 6 * ss)).filter(ImageFilter.GaussianBlur(3 * ss))
    C.fill_mask(img, ImageChops.multiply(sh, inner_m), (60, 40, 90, 70))
    C.fill_mask(img, _ring(outer, 2.5 * ss), C.darken(frame, 0.45) + (230,))
    return C.downsample(img, w, h)


def ribbon(w=640, h=120, colour=(255, 120, 90)):
    ss = C.SS
    W, H = w * ss, h * ss
    img = C.new_layer(W, H)
    tail_w = 70 * ss
    bh = 0.72 * H
    y0 = (H - bh) / 2 + 8 * ss
    dark = C.darken(colour, 0.3)
    # Tails behind the band.
    for sgn in (-1, 1):
        x_in = W / 2 + sgn * (W / 2 - tail_w - 20 * ss)
        x_out = W / 2 + sgn * (W / 2 - 4 * ss)
        pts = [(x_in, y0 + 14 * ss), (x_out, y0 + 14 * ss), (x_out - sgn * 26 * ss, y0 + 14 * ss + bh / 2),
               (x_out, y0 + 14 * ss + bh), (x_in, y0 + 14 * ss + bh)]
        tm = C.polygon_mask(W, H, pts)
        C.fill_mask(img, tm, dark)
    band = C.rounded_mask(W, H, (tail_w, y0 - 10 * ss, W - tail_w, y0 - 10 * ss + bh), 14 * ss)
    img.alpha_composite(C.shadow(band, (0, 3 * ss), 3 * ss, 0.3))
    C.fill_mask(img, band, C.vgradient(W, H, [(0, C.lighten(colour, 0.3)), (1, C.darken(colour, 0.05))]))
    img.alpha_composite(_masked(C.inner_bevel(band, 3 * ss, light_a=0.6, dark_a=0.3), band))
    C.fill_mask(img, _ring(band, 2.5 * ss), C.darken(colour, 0.45))
    return C.downsample(img, w, h)


def flat_rounded(w, h, fill, radius, border=None, border_px=3, inset_shadow=False):
    ss = C.SS
    W, H = w * ss, h * ss
    m = 2 * ss
    img = C.new_layer(W, H)
    mk = C.rounded_mask(W, H, (m, m, W - m, H - m), radius * ss)
    C.fill_mask(img, mk, fill)
    if inset_shadow:
        sh = ImageChops.subtract(mk, ImageChops.offset(mk, 0, 5 * ss)).filter(ImageFilter.GaussianBlur(3 * ss))
        C.fill_mask(img, ImageChops.multiply(sh, mk), (40, 40, 80, 80))
    if border:
        C.fill_mask(img, _ring(mk, border_px * ss), border)
    return C.downsample(img, w, h)


def bar_back(w, h):
    return flat_rounded(w, h, C.vgradient(w * C.SS, h * C.SS, [(0, (40, 36, 80, 200)), (1, (70, 64, 120, 200))]),
                        h // 2, border=(255, 255, 255, 220), border_px=3, inset_shadow=True)


def bar_fill(w, h, top, bottom, inset=6):
    ss = C.SS
    W, H = w * ss, h * ss
    i = inset * ss
    img = C.new_layer(W, H)
    mk = C.rounded_mask(W, H, (i, i, W - i, H - i), (h / 2 - inset) * ss)
    C.fill_mask(img, mk, C.vgradient(W, H, [(0, C.lighten(top, 0.3)), (0.5, top), (1, bottom)]))
    gl = C.rounded_mask(W, H, (i + 8 * ss, i + 3 * ss, W - i - 8 * ss, H / 2 - 1 * ss), (h / 4) * ss)
    C.fill_mask(img, gl, (255, 255, 255, 90))
    return C.downsample(img, w, h)


def star_pic(size, on=True):
    ss = C.SS
    S = size * ss
    img = C.new_layer(S, S)
    pts = C.star_points(S / 2, S * 0.53, S * 0.46, S * 0.22)
    mk = C.polygon_mask(S, S, pts).filter(ImageFilter.GaussianBlur(S / 90)).point(lambda v: 255 if v > 128 else 0)
    # Round the tips a little by blurring and re-thresholding.
    mk = mk.filter(ImageFilter.GaussianBlur(S / 60)).point(lambda v: 255 if v > 110 else 0)
    if on:
        img.alpha_composite(C.shadow(mk, (0, S // 40), S // 40, 0.35))
        grown = C.grow_mask(mk, (S / 30) / 2)
        C.fill_mask(img, grown, (214, 120, 10))
        C.fill_mask(img, mk, C.vgradient(S, S, [(0, (255, 246, 150)), (0.5, (255, 206, 40)), (1, (255, 160, 20))]))
        img.alpha_composite(_masked(C.inner_bevel(mk, S / 40, light_a=0.8, dark_a=0.35), mk))
        hl = C.polygon_mask(S, S, C.star_points(S / 2, S * 0.5, S * 0.22, S * 0.1))
        C.fill_mask(img, ImageChops.multiply(hl, C.rounded_mask(S, S, (0, 0, S, S * 0.52), 1)),
                    (255, 255, 255, 110))
    else:
        C.fill_mask(img, mk, C.vgradient(S, S, [(0, (120, 118, 160, 200)), (1, (90, 86, 130, 200))]))
        sh = ImageChops.subtract(mk, ImageChops.offset(mk, 0, S // 30)).filter(ImageFilter.GaussianBlur(S / 60))
        C.fill_mask(img, ImageChops.multiply(sh, mk), (30, 24, 60, 150))
        C.fill_mask(img, _ring(mk, S / 60), (255, 255, 255, 120))
    return C.downsample(img, size, size)


def level_cell(gray=False):
    col = (170, 172, 186) if gray else (72, 170, 255)
    base = raised(160, 160, col, 34, depth=10)
    ss = C.SS
    S = 160 * ss
    # A soft inner disc where the number goes.
    d = C.new_layer(S, S)
    dm = C.ellipse_mask(S, S, (34 * ss, 26 * ss, 126 * ss, 118 * ss))
    C.fill_mask(d, dm, (255, 255, 255, 60 if not gray else 50))
    base.alpha_composite(C.downsample(d, 160, 160))
    return base


def lock_pic(size=128):
    ss = C.SS
    S = size * ss
    body = icons.lock(S)
    img = C.new_layer(S, S)
    grown = C.grow_mask(body, (5 * ss) / 2)
    img.alpha_composite(C.shadow(grown, (0, 3 * ss), 3 * ss, 0.35))
    C.fill_mask(img, grown, (120, 70, 10))
    u = S / 100
    shackle_only = ImageChops.subtract(body, C.rounded_mask(S, S, (24 * u, 46 * u, 76 * u, 86 * u), 9 * u))
    C.fill_mask(img, shackle_only, C.vgradient(S, S, [(0, (236, 236, 246)), (1, (150, 156, 176))]))
    bm = C.rounded_mask(S, S, (24 * u, 46 * u, 76 * u, 86 * u), 9 * u)
    C.fill_mask(img, bm, C.vgradient(S, S, [(0.4, (255, 224, 90)), (1, (236, 150, 20))]))
    img.alpha_composite(_masked(C.inner_bevel(bm, 3 * ss, light_a=0.8, dark_a=0.3), bm))
    C.fill_mask(img, icons.keyhole(S), (110, 62, 10))
    return C.downsample(img, size, size)


def clock_icon(size=128):
    """A small clock for countdown labels: white face, blue rim, dark hands."""
    ss = C.SS
    S = size * ss
    u = S / 100
    img = C.new_layer(S, S)
    rim = C.ellipse_mask(S, S, (8 * u, 8 * u, 92 * u, 92 * u))
    img.alpha_composite(C.shadow(rim, (0, 2 * ss), 2 * ss, 0.3))
    C.fill_mask(img, rim, C.vgradient(S, S, [(0, (110, 170, 255)), (1, (50, 100, 220))]))
    face = C.ellipse_mask(S, S, (18 * u, 18 * u, 82 * u, 82 * u))
    C.fill_mask(img, face, C.vgradient(S, S, [(0, (255, 255, 255)), (1, (226, 232, 248))]))
    hands = ImageChops.lighter(C.thick_line_mask(S, S, [(50 * u, 50 * u), (50 * u, 28 * u)], 7 * u),
                               C.thick_line_mask(S, S, [(50 * u, 50 * u), (66 * u, 58 * u)], 7 * u))
    C.fill_mask(img, hands, (60, 52, 80))
    C.fill_mask(img, C.ellipse_mask(S, S, (45 * u, 45 * u, 55 * u, 55 * u)), (240, 80, 70))
    C.fill_mask(img, _ring(rim, 1.5 * ss), (30, 60, 150, 220))
    return C.downsample(img, size, size)


def spinner(size=128):
    ss = C.SS
    S = size * ss
    img = C.new_layer(S, S)
    d = C.Painter(img)
    c = S / 2
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = S * 0.36
        rr = S * (0.05 + 0.035 * (i / 9))
        x, y = c + math.cos(a) * r, c + math.sin(a) * r
        d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=(255, 255, 255, int(60 + 195 * i / 9)))
    return C.downsample(img, size, size)


# --------------------------------------------------------------------------------------------
# Coins and shop icons
# --------------------------------------------------------------------------------------------

GOLD_TOP, GOLD_MID, GOLD_DARK, GOLD_EDGE = (255, 240, 140), (255, 198, 40), (222, 140, 10), (168, 96, 6)


def coin_front(size):
    ss = C.SS
    S = size * ss
    img = C.new_layer(S, S)
    m = S * 0.04
    outer = C.ellipse_mask(S, S, (m, m, S - m, S - m))
    img.alpha_composite(C.shadow(outer, (0, S // 40), S // 40, 0.35))
    C.fill_mask(img, outer, GOLD_EDGE)
    o2 = C.ellipse_mask(S, S, (m + S * 0.025, m + S * 0.02, S - m - S * 0.025, S - m - S * 0.045))
    C.fill_mask(img, o2, C.vgradient(S, S, [(0, GOLD_TOP), (0.5, GOLD_MID), (1, GOLD_DARK)]))
    inner = C.ellipse_mask(S, S, (S * 0.2, S * 0.18, S * 0.8, S * 0.76))
    C.fill_mask(img, inner, C.vgradient(S, S, [(0, GOLD_DARK), (1, GOLD_TOP)]))
    inner2 = C.ellipse_mask(S, S, (S * 0.23, S * 0.21, S * 0.77, S * 0.73))
    C.fill_mask(img, inner2, C.vgradient(S, S, [(0, (255, 226, 90)), (1, GOLD_MID)]))
    st = C.polygon_mask(S, S, C.star_points(S / 2, S * 0.48, S * 0.2, S * 0.085))
    C.fill_mask(img, ImageChops.offset(st, 0, int(S * 0.012)), GOLD_EDGE)
    C.fill_mask(img, st, C.vgradient(S, S, [(0, (255, 250, 200)), (1, (255, 210, 70))]))
    # Shine.
    sh = C.ellipse_mask(S, S, (S * 0.16, S * 0.1, S * 0.46, S * 0.3))
    C.fill_mask(img, ImageChops.multiply(sh, o2).filter(ImageFilter.GaussianBlur(S / 80)), (255, 255, 255, 120))
    return C.downsample(img, size, size)


def _coin_side(img, cx, cy, rw, rh, th):
    """A lying coin (seen from above at an angle) on a supersampled picture."""
    W, H = img.size
    edge = C.new_mask(W, H)
    d = ImageDraw.Draw(edge)
    d.ellipse((cx - rw, cy - rh + th, cx + rw, cy + rh + th), fill=255)
    d.rectangle((cx - rw, cy, cx + rw, cy + th), fill=255)
    C.fill_mask(img, edge, C.hgradient(W, H, [(0, GOLD_DARK), (0.35, GOLD_MID), (1, GOLD_DARK)]))
    top = C.ellipse_mask(W, H, (cx - rw, cy - rh, cx + rw, cy + rh))
    C.fill_mask(img, top, C.hgradient(W, H, [(0, (255, 226, 90)), (0.4, GOLD_TOP), (1, GOLD_MID)]))
    inner = C.ellipse_mask(W, H, (cx - rw * 0.7, cy - rh * 0.7, cx + rw * 0.7, cy + rh * 0.7))
    C.fill_mask(img, _ring(inner, max(2, rh * 0.08)), GOLD_DARK + (200,))
    ring = _ring(ImageChops.lighter(edge, top), max(2, rh * 0.06))
    C.fill_mask(img, ring, GOLD_EDGE)


def coin_stacks(size, stacks, front=None):
    """stacks: list of (cx, base_y, count) in 0..1 units; front: optional (cx, cy, r) upright coin."""
    ss = C.SS
    S = size * ss
    img = C.new_layer(S, S)
    rw, rh, th = 0.17 * S, 0.07 * S, 0.05 * S
    sh = C.new_mask(S, S)
    for cx, by, n in stacks:
        ImageDraw.Draw(sh).ellipse((cx * S - rw * 1.1, by * S - rh * 0.6, cx * S + rw * 1.1, by * S + rh * 1.6),
                                   fill=255)
    img.alpha_composite(C.shadow(sh, (0, 0), S / 50, 0.3))
    for cx, by, n in stacks:
        for i in range(n):
            _coin_side(img, cx * S, by * S - i * th - th, rw, rh, th)
    out = C.downsample(img, size, size)
    if front:
        fx, fy, fr = front
        c = coin_front(int(fr * 2 * size))
        out.alpha_composite(c, (int(fx * size - c.width / 2), int(fy * size - c.height / 2)))
    return out


def coin_bag(size):
    ss = C.SS
    S = size * ss
    u = S / 100
    img = C.new_layer(S, S)
    bag = C.new_mask(S, S)
    d = ImageDraw.Draw(bag)
    d.ellipse((14 * u, 34 * u, 86 * u, 96 * u), fill=255)
    d.polygon([(34 * u, 40 * u), (38 * u, 22 * u), (62 * u, 22 * u), (66 * u, 40 * u)], fill=255)
    d.ellipse((30 * u, 12 * u, 70 * u, 28 * u), fill=255)
    grown = C.grow_mask(bag, (4 * ss) / 2)
    img.alpha_composite(C.shadow(grown, (0, 2 * ss), 3 * ss, 0.35))
    C.fill_mask(img, grown, (100, 56, 20))
    C.fill_mask(img, bag, C.vgradient(S, S, [(0, (232, 170, 96)), (1, (176, 104, 46))]))
    img.alpha_composite(_masked(C.inner_bevel(bag, 4 * ss, light_a=0.6, dark_a=0.35), bag))
    # Tie.
    C.fill_mask(img, C.rounded_mask(S, S, (33 * u, 27 * u, 67 * u, 35 * u), 4 * u), (230, 70, 70))
    out = C.downsample(img, size, size)
    c = coin_front(int(size * 0.46))
    out.alpha_composite(c, (int(size * 0.27), int(size * 0.46)))
    return out


def remove_ads_icon(size=256):
    ss = C.SS
    S = size * ss
    u = S / 100
    img = C.new_layer(S, S)
    scr = C.rounded_mask(S, S, (14 * u, 22 * u, 86 * u, 74 * u), 8 * u)
    img.alpha_composite(C.shadow(scr, (0, 2 * ss), 3 * ss, 0.35))
    C.fill_mask(img, scr, (60, 64, 96))
    inner = C.rounded_mask(S, S, (19 * u, 27 * u, 81 * u, 69 * u), 5 * u)
    C.fill_mask(img, inner, C.vgradient(S, S, [(0, (120, 200, 255)), (1, (60, 130, 230))]))
    C.fill_mask(img, C.polygon_mask(S, S, [(44 * u, 38 * u), (60 * u, 48 * u), (44 * u, 58 * u)]), (255, 255, 255))
    C.fill_mask(img, C.rounded_mask(S, S, (38 * u, 76 * u, 62 * u, 84 * u), 3 * u), (60, 64, 96))
    # Prohibition sign.
    ring = C.ellipse_mask(S, S, (6 * u, 6 * u, 94 * u, 94 * u))
    ring = ImageChops.subtract(ring, C.ellipse_mask(S, S, (15 * u, 15 * u, 85 * u, 85 * u)))
    bar = C.thick_line_mask(S, S, [(22 * u, 22 * u), (78 * u, 78 * u)], 9 * u)
    sign = ImageChops.lighter(ring, bar)
    img.alpha_composite(C.shadow(sign, (0, 2 * ss), 2 * ss, 0.3))
    C.fill_mask(img, sign, C.vgradient(S, S, [(0, (255, 110, 100)), (1, (210, 40, 50))]))
    C.fill_mask(img, _ring(sign.filter(ImageFilter.MaxFilter(3)), 1.2 * ss), (140, 20, 30, 200))
    return C.downsample(img, size, size)


def phone_card(colour, accent, emblem, w=256, h=160):
    ss = C.SS
    W, H = w * ss, h * ss
    img = C.new_layer(W, H)
    m = 6 * ss
    card = C.rounded_mask(W, H, (m, m, W - m, H - m), 18 * ss)
    img.alpha_composite(C.shadow(card, (0, 3 * ss), 3 * ss, 0.35))
    C.fill_mask(img, card, C.vgradient(W, H, [(0, C.lighten(colour, 0.3)), (1, C.darken(colour, 0.15))]))
    # Diagonal accent band.
    band = C.polygon_mask(W, H, [(W * 0.55, 0), (W * 0.8, 0), (W * 0.45, H), (W * 0.2, H)])
    C.fill_mask(img, ImageChops.multiply(band, card), accent + (90,))
    chip = C.rounded_mask(W, H, (28 * ss, 54 * ss, 78 * ss, 100 * ss), 7 * ss)
    C.fill_mask(img, chip, C.vgradient(W, H, [(0, (255, 236, 150)), (1, (220, 160, 40))]))
    dd = C.Painter(img)
    for y in (66, 77, 88):
        dd.line((28 * ss, y * ss, 78 * ss, y * ss), fill=(180, 120, 20, 200), width=int(1.5 * ss))
    dd.line((53 * ss, 54 * ss, 53 * ss, 100 * ss), fill=(180, 120, 20, 200), width=int(1.5 * ss))
    cx, cy, r = 190 * ss, 78 * ss, 34 * ss
    em = C.new_mask(W, H)
    d = ImageDraw.Draw(em)
    if emblem == "circle":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
        d.ellipse((cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55), fill=0)
    elif emblem == "wave":
        for k in range(3):
            pts = [(cx - r + i * 2 * r / 24, cy - 18 * ss + k * 16 * ss + math.sin(i / 24 * 2 * math.pi) * 7 * ss)
                   for i in range(25)]
            em = ImageChops.lighter(em, C.thick_line_mask(W, H, pts, 7 * ss))
    else:
        d.polygon([(cx, cy - r), (cx + r, cy + r * 0.8), (cx - r, cy + r * 0.8)], fill=255)
        d.polygon([(cx, cy - r * 0.2), (cx + r * 0.45, cy + r * 0.55), (cx - r * 0.45, cy + r * 0.55)], fill=0)
    C.fill_mask(img, em, (255, 255, 255, 230))
    C.fill_mask(img, _ring(card, 2.5 * ss), C.darken(colour, 0.45))
    return C.downsample(img, w, h)


def logo_mark(size=512):
    """Two matching tiles joined by a glowing connection line."""
    ss = 2
    S = size * ss
    img = C.new_layer(S, S)
    p = tiles.plate(*tiles.PLATES["plate_default"])
    pic = tiles.tile_picture(tiles.SET_A[0])
    t = p.copy()
    t.alpha_composite(pic)
    t = t.resize((int(S * 0.36), int(S * 0.36)), Image.LANCZOS)
    a = (int(S * 0.08), int(S * 0.5))
    b = (int(S * 0.56), int(S * 0.14))
    ca = (a[0] + t.width // 2, a[1] + t.height // 2)
    cb = (b[0] + t.width // 2, b[1] + t.height // 2)
    pts = [ca, (ca[0], cb[1]), cb]
    lm = C.thick_line_mask(S, S, pts, S * 0.035)
    img.alpha_composite(C.glow(C.thick_line_mask(S, S, pts, S * 0.06), S * 0.02, (255, 170, 40), 1.6))
    C.fill_mask(img, lm, (255, 226, 90))
    C.fill_mask(img, C.thick_line_mask(S, S, pts, S * 0.014), (255, 255, 236))
    img.alpha_composite(t, a)
    img.alpha_composite(t, b)
    d = C.Painter(img)
    for (x, y, r) in ((0.86, 0.62, 0.05), (0.12, 0.2, 0.035), (0.5, 0.88, 0.03)):
        d.polygon(C.star_points(x * S, y * S, r * S, r * S * 0.28, 4, -90), fill=(255, 236, 120, 255))
    return C.downsample(img, size, size)


def generate(reg):
    g = "ui"
    for name, col in BUTTON_COLOURS.items():
        reg.image("button_" + name, "Images/UI/button_%s.png" % name, raised(360, 128, col, 40, depth=10), g)
    for name, col in (("green", BUTTON_COLOURS["green"]), ("blue", BUTTON_COLOURS["blue"]),
                      ("orange", BUTTON_COLOURS["orange"]), ("purple", BUTTON_COLOURS["purple"])):
        reg.image("button_round_" + name, "Images/UI/button_round_%s.png" % name,
                  raised(128, 128, col, 64, depth=8, ellipse=True), g)
    B = BUTTON_COLOURS
    icon_buttons = [
        ("button_close", B["red"], icons.cross),
        ("button_pause", B["blue"], icons.pause),
        ("button_play", B["green"], icons.play),
        ("button_next", B["green"], icons.next_),
        ("button_replay", B["orange"], icons.replay),
        ("button_home", B["blue"], icons.house),
        ("button_back", B["blue"], icons.arrow_left),
        ("button_levels", B["purple"], icons.grid),
        ("button_settings", B["purple"], icons.gear),
        ("button_sound", B["green"], icons.speaker),
        ("button_sound_off", B["gray"], lambda s: icons.speaker(s, waves=False)),
        ("button_shop", B["orange"], icons.bag),
        ("button_stats", B["teal"], icons.bars),
        ("button_hint", B["yellow"], icons.bulb),
        ("button_shuffle", B["teal"], icons.shuffle),
        ("button_undo", B["purple"], icons.undo),
        ("button_help", B["teal"], icons.question),
        ("button_more", B["purple"], icons.dots),
        ("button_rate", B["yellow"], icons.star),
        ("button_ok", B["green"], icons.check),
        ("button_add", B["green"], icons.plus),
    ]
    for name, col, fn in icon_buttons:
        reg.image(name, "Images/UI/%s.png" % name, round_button(col, fn), g)
    # The crossed-out mark laid over the sound button while sound is off.
    reg.image("icon_sound_off", "Images/UI/icon_sound_off.png",
              cartoon(icons.slash, 128, (255, 120, 110), (220, 40, 50), (255, 255, 255), 8, bevel=False), g)
    reg.image("arrow_left", "Images/UI/arrow_left.png",
              cartoon(lambda s: icons.chevron(s, -1), 128, (255, 255, 255), (226, 232, 255), (70, 80, 170), 7), g)
    reg.image("arrow_right", "Images/UI/arrow_right.png",
              cartoon(lambda s: icons.chevron(s, 1), 128, (255, 255, 255), (226, 232, 255), (70, 80, 170), 7), g)
    reg.image("icon_clock", "Images/UI/icon_clock.png", clock_icon(), g)
    reg.image("icon_heart", "Images/UI/icon_heart.png",
              cartoon(icons.heart, 128, (255, 130, 150), (230, 50, 80), (150, 20, 50), 6), g)
    reg.image("icon_check", "Images/UI/icon_check.png",
              cartoon(icons.check, 128, (140, 235, 120), (60, 180, 70), (30, 110, 40), 6), g)

    reg.image("panel", "Images/UI/panel.png", panel(840, 600), g)
    reg.image("panel_small", "Images/UI/panel_small.png", panel(600, 420), g)
    reg.image("settings_bar", "Images/UI/settings_bar.png", panel(150, 560, frame=(112, 96, 224),
                                                                  inner=(236, 232, 255), radius=40, border=12), g)
    reg.image("panel_header", "Images/UI/panel_header.png", ribbon(), g)
    reg.image("popup_backdrop", "Images/UI/popup_backdrop.png", Image.new("RGBA", (64, 64), (10, 8, 30, 160)), g)
    reg.image("Toast", "Images/UI/Toast.png",
              flat_rounded(640, 96, (34, 30, 60, 215), 46, border=(255, 255, 255, 90), border_px=2), g)
    reg.image("hud_panel", "Images/UI/hud_panel.png",
              flat_rounded(360, 96, (255, 255, 255, 170), 30, border=(255, 255, 255, 230), border_px=3), g)
    reg.image("tab_active", "Images/UI/tab_active.png", raised(260, 90, (255, 150, 52), 26, depth=6), g)
    reg.image("tab_inactive", "Images/UI/tab_inactive.png", raised(260, 90, (176, 168, 214), 26, depth=6,
                                                                   gloss=False), g)
    reg.image("input_field", "Images/UI/input_field.png",
              flat_rounded(640, 96, (255, 255, 255, 255), 24, border=(150, 140, 210, 255), border_px=3,
                           inset_shadow=True), g)
    reg.image("loading_spinner", "Images/UI/loading_spinner.png", spinner(), g)
    reg.image("logo_mark", "Images/UI/logo_mark.png", logo_mark(), g)

    h = "hud"
    reg.image("bar_time_back", "Images/HUD/bar_time_back.png", bar_back(720, 56), h)
    reg.image("bar_time_fill", "Images/HUD/bar_time_fill.png", bar_fill(720, 56, (120, 226, 90), (40, 160, 60)), h)
    reg.image("bar_loading_back", "Images/HUD/bar_loading_back.png", bar_back(800, 48), h)
    reg.image("bar_loading_fill", "Images/HUD/bar_loading_fill.png",
              bar_fill(800, 48, (255, 170, 70), (240, 100, 40)), h)
    reg.image("bar_energy_back", "Images/HUD/bar_energy_back.png", bar_back(300, 48), h)
    reg.image("bar_energy_fill", "Images/HUD/bar_energy_fill.png", bar_fill(300, 48, (255, 220, 60), (240, 160, 20)), h)
    reg.image("star_marker", "Images/HUD/star_marker.png", star_pic(64, True), h)
    reg.image("star_on", "Images/HUD/star_on.png", star_pic(128, True), h)
    reg.image("star_off", "Images/HUD/star_off.png", star_pic(128, False), h)
    reg.image("star_big_on", "Images/HUD/star_big_on.png", star_pic(256, True), h)
    reg.image("star_big_off", "Images/HUD/star_big_off.png", star_pic(256, False), h)

    lv = "level"
    reg.image("level_cell", "Images/Level/level_cell.png", level_cell(False), lv)
    reg.image("level_cell_gray", "Images/Level/level_cell_gray.png", level_cell(True), lv)
    reg.image("lock", "Images/Level/lock.png", lock_pic(), lv)

    s = "shop"
    reg.image("item_hint", "Images/Shop/item_hint.png",
              cartoon(icons.bulb, 256, (255, 246, 150), (255, 190, 30), (170, 100, 10), 10), s)
    reg.image("item_random", "Images/Shop/item_random.png",
              cartoon(icons.shuffle, 256, (130, 240, 230), (30, 170, 200), (16, 90, 120), 10), s)
    reg.image("item_undo", "Images/Shop/item_undo.png",
              cartoon(icons.undo, 256, (226, 206, 255), (150, 100, 240), (80, 44, 160), 10), s)
    reg.image("item_energy", "Images/Shop/item_energy.png",
              cartoon(icons.bolt, 256, (255, 250, 140), (255, 170, 20), (190, 80, 10), 10), s)
    reg.image("coin_icon", "Images/Shop/coin_icon.png", coin_front(256), s)
    reg.image("coin", "Images/Shop/coin.png", coin_front(64), s)
    reg.image("coin_icon_small", "Images/Shop/coin_icon_small.png",
              coin_stacks(256, [(0.5, 0.82, 4)], front=(0.66, 0.62, 0.2)), s)
    reg.image("coin_icon_normal", "Images/Shop/coin_icon_normal.png",
              coin_stacks(256, [(0.32, 0.78, 4), (0.62, 0.86, 6)], front=(0.76, 0.64, 0.2)), s)
    reg.image("coin_icon_big", "Images/Shop/coin_icon_big.png", coin_bag(256), s)
    reg.image("icon_remove_ads", "Images/Shop/icon_remove_ads.png", remove_ads_icon(), s)
    reg.image("card_vnp", "Images/Shop/card_vnp.png", phone_card((40, 120, 220), (120, 220, 255), "circle"), s)
    reg.image("card_viettel", "Images/Shop/card_viettel.png", phone_card((20, 160, 150), (255, 220, 90), "wave"), s)
    reg.image("card_vms", "Images/Shop/card_vms.png", phone_card((230, 80, 70), (255, 200, 120), "triangle"), s)
    reg.image("shop_cell", "Images/Shop/shop_cell.png",
              flat_rounded(760, 160, (255, 255, 255, 235), 30, border=(200, 190, 240, 255), border_px=3), s)
