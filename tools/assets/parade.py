"""The 30 mochi creatures of the main menu parade ("Images/item/item0" ... "item29").

Each is a soft round blob with its own colour, ears, eyes, mouth and markings, drawn
procedurally at 192x192 with a transparent background.
"""

import random

from PIL import ImageChops, ImageDraw, ImageFilter

import common as C

SIZE = 192
COUNT = 30

COLOURS = [
    (255, 182, 193), (255, 214, 120), (160, 220, 255), (178, 236, 160), (214, 186, 255),
    (255, 160, 120), (255, 240, 220), (130, 214, 200), (255, 150, 200), (200, 170, 130),
    (150, 180, 255), (255, 230, 110), (190, 240, 230), (240, 130, 130), (170, 150, 230),
]
EARS = ["none", "cat", "bunny", "bear", "antenna", "horns", "sprout", "bow"]
EYES = ["dots", "happy", "sparkle", "sleepy"]
MOUTHS = ["smile", "cat", "open", "tongue"]
MARKS = ["none", "belly", "spots"]

INK = (70, 50, 70)


def _paint_mask(img, mask, colour):
    C.fill_mask(img, mask, colour)


def creature(i):
    rng = random.Random(1000 + i)
    ss = C.SS
    S = SIZE * ss
    u = S / 100.0
    base = COLOURS[i % len(COLOURS)]
    if i >= len(COLOURS):
        base = C.mix(base, (255, 255, 255), 0.25) if i % 2 else C.mix(base, (120, 90, 160), 0.15)
    dark = C.darken(base, 0.35)
    ears = EARS[(i * 3) % len(EARS)]
    eyes = EYES[i % len(EYES)]
    mouth = MOUTHS[(i // 4) % len(MOUTHS)]
    mark = MARKS[(i * 7 + i // 5) % len(MARKS)]
    squash = rng.uniform(0.0, 6.0)
    img = C.new_layer(S, S)

    # Body outline mask (blob: ellipse with a flattened base).
    body = C.new_mask(S, S)
    d = ImageDraw.Draw(body)
    top = 30 + squash
    d.ellipse((12 * u, top * u, 88 * u, 96 * u), fill=255)
    d.rounded_rectangle((12 * u, 60 * u, 88 * u, 92 * u), radius=18 * u, fill=255)

    ear = C.new_mask(S, S)
    ed = ImageDraw.Draw(ear)
    inner_ear = C.new_mask(S, S)
    id_ = ImageDraw.Draw(inner_ear)
    if ears == "cat":
        for sx in (-1, 1):
            cx = 50 + sx * 24
            ed.polygon([((cx - 13) * u, (top + 14) * u), (cx * u, (top - 14) * u), ((cx + 13) * u, (top + 14) * u)],
                       fill=255)
            id_.polygon([((cx - 7) * u, (top + 10) * u), (cx * u, (top - 6) * u), ((cx + 7) * u, (top + 10) * u)],
                        fill=255)
    elif ears == "bunny":
        for sx in (-1, 1):
            cx = 50 + sx * 15
            ed.ellipse(((cx - 8) * u, (top - 26) * u, (cx + 8) * u, (top + 14) * u), fill=255)
            id_.ellipse(((cx - 4) * u, (top - 20) * u, (cx + 4) * u, (top + 8) * u), fill=255)
    elif ears == "bear":
        for sx in (-1, 1):
            cx = 50 + sx * 27
            ed.ellipse(((cx - 11) * u, (top - 6) * u, (cx + 11) * u, (top + 16) * u), fill=255)
            id_.ellipse(((cx - 6) * u, (top - 1) * u, (cx + 6) * u, (top + 11) * u), fill=255)
    elif ears == "horns":
        for sx in (-1, 1):
            cx = 50 + sx * 20
            ed.polygon([((cx - 7) * u, (top + 8) * u), ((cx + sx * 6) * u, (top - 14) * u), ((cx + 7) * u,
                                                                                          (top + 8) * u)], fill=255)
    body_all = ImageChops.lighter(body, ear)

    # Shadow on the ground and the outline.
    ground = C.ellipse_mask(S, S, (18 * u, 88 * u, 82 * u, 99 * u))
    img.alpha_composite(C.shadow(ground, (0, 0), 2 * u, 0.25))
    grown = C.grow_mask(body_all, 2.2 * u)
    C.fill_mask(img, grown, dark)
    if ears == "horns":
        C.fill_mask(img, ear, C.vgradient(S, S, [(0, (255, 250, 230)), (1, (240, 210, 150))]))
    C.fill_mask(img, body if ears == "horns" else body_all,
                C.vgradient(S, S, [(0.2, C.lighten(base, 0.45)), (0.75, base), (1, C.darken(base, 0.1))]))
    if ears in ("cat", "bunny", "bear"):
        C.fill_mask(img, inner_ear, C.mix(base, (255, 150, 170), 0.5))
    # Soft shading and a shine.
    sh = ImageChops.subtract(body, ImageChops.offset(body, int(-3 * u), int(-4 * u))).filter(
        ImageFilter.GaussianBlur(3 * u))
    C.fill_mask(img, ImageChops.multiply(sh, body), C.darken(base, 0.3) + (110,))
    shine = C.ellipse_mask(S, S, (24 * u, (top + 6) * u, 44 * u, (top + 16) * u))
    C.fill_mask(img, shine.filter(ImageFilter.GaussianBlur(1.5 * u)), (255, 255, 255, 150))

    # Markings.
    if mark == "belly":
        bm = C.ellipse_mask(S, S, (30 * u, 64 * u, 70 * u, 94 * u))
        C.fill_mask(img, ImageChops.multiply(bm, body), C.lighten(base, 0.6))
    elif mark == "spots":
        sp = C.new_mask(S, S)
        sd = ImageDraw.Draw(sp)
        for _ in range(5):
            x, y = rng.uniform(18, 82), rng.uniform(top + 8, 90)
            if 30 < x < 70 and y < 74:
                continue
            r = rng.uniform(3, 6)
            sd.ellipse(((x - r) * u, (y - r) * u, (x + r) * u, (y + r) * u), fill=255)
        C.fill_mask(img, ImageChops.multiply(sp, body), C.darken(base, 0.18) + (200,))

    # Feet.
    for sx in (-1, 1):
        fm = C.ellipse_mask(S, S, ((50 + sx * 18 - 9) * u, 88 * u, (50 + sx * 18 + 9) * u, 97 * u))
        C.fill_mask(img, C.grow_mask(fm, 1.5 * u), dark)
        C.fill_mask(img, fm, C.darken(base, 0.05))

    d = C.Painter(img)
    ey = 60 + squash * 0.3
    ex = 15
    ink = INK + (255,)
    if eyes == "dots":
        for sx in (-1, 1):
            x = 50 + sx * ex
            d.ellipse(((x - 4) * u, (ey - 5) * u, (x + 4) * u, (ey + 5) * u), fill=ink)
            d.ellipse(((x - 2) * u, (ey - 3.5) * u, (x + 0.5) * u, (ey - 1) * u), fill=(255, 255, 255, 255))
    elif eyes == "happy":
        for sx in (-1, 1):
            x = 50 + sx * ex
            d.arc(((x - 6) * u, (ey - 4) * u, (x + 6) * u, (ey + 6) * u), 200, 340, fill=ink, width=int(2.6 * u))
    elif eyes == "sparkle":
        for sx in (-1, 1):
            x = 50 + sx * ex
            d.ellipse(((x - 6) * u, (ey - 7) * u, (x + 6) * u, (ey + 7) * u), fill=ink)
            d.ellipse(((x - 3.5) * u, (ey - 5) * u, (x + 0.5) * u, (ey - 1) * u), fill=(255, 255, 255, 255))
            d.ellipse(((x + 1.5) * u, (ey + 2) * u, (x + 3.5) * u, (ey + 4) * u), fill=(255, 255, 255, 255))
    else:
        for sx in (-1, 1):
            x = 50 + sx * ex
            d.arc(((x - 6) * u, (ey - 6) * u, (x + 6) * u, (ey + 3) * u), 20, 160, fill=ink, width=int(2.6 * u))
    # Cheeks.
    for sx in (-1, 1):
        x = 50 + sx * 25
        d.ellipse(((x - 6) * u, (ey + 6) * u, (x + 6) * u, (ey + 11) * u), fill=(255, 120, 140, 130))
    my = ey + 10
    if mouth == "smile":
        d.arc((44 * u, (my - 5) * u, 56 * u, (my + 3) * u), 20, 160, fill=ink, width=int(2.2 * u))
    elif mouth == "cat":
        d.arc((43 * u, (my - 4) * u, 50 * u, (my + 2) * u), 10, 170, fill=ink, width=int(2.2 * u))
        d.arc((50 * u, (my - 4) * u, 57 * u, (my + 2) * u), 10, 170, fill=ink, width=int(2.2 * u))
    elif mouth == "open":
        d.ellipse((46 * u, (my - 2) * u, 54 * u, (my + 6) * u), fill=ink)
        d.ellipse((47.5 * u, (my + 2) * u, 52.5 * u, (my + 6) * u), fill=(240, 110, 120, 255))
    else:
        d.arc((44 * u, (my - 5) * u, 56 * u, (my + 3) * u), 20, 160, fill=ink, width=int(2.2 * u))
        d.ellipse((48 * u, (my + 1) * u, 53 * u, (my + 6) * u), fill=(240, 110, 120, 255))

    # Top pieces.
    if ears == "antenna":
        d.line((50 * u, (top + 2) * u, 56 * u, (top - 14) * u), fill=dark + (255,), width=int(2.4 * u))
        d.ellipse((52 * u, (top - 20) * u, 62 * u, (top - 10) * u), fill=dark + (255,))
        d.ellipse((53.5 * u, (top - 18.5) * u, 60.5 * u, (top - 11.5) * u), fill=(255, 220, 90, 255))
    elif ears == "sprout":
        d.line((50 * u, (top + 2) * u, 50 * u, (top - 8) * u), fill=(60, 140, 60, 255), width=int(2.4 * u))
        for sx in (-1, 1):
            lm = C.new_mask(S, S)
            ImageDraw.Draw(lm).ellipse(((50 + sx * 9 - 8) * u, (top - 14) * u, (50 + sx * 9 + 8) * u,
                                        (top - 6) * u), fill=255)
            C.fill_mask(img, C.grow_mask(lm, 1.2 * u), (50, 120, 50))
            C.fill_mask(img, lm, (120, 210, 100))
    elif ears == "bow":
        bc = (255, 90, 120) if i % 2 else (90, 170, 255)
        bm = C.new_mask(S, S)
        bd = ImageDraw.Draw(bm)
        cx, cy = 66, top + 6
        bd.polygon([(cx * u, cy * u), ((cx - 11) * u, (cy - 7) * u), ((cx - 11) * u, (cy + 7) * u)], fill=255)
        bd.polygon([(cx * u, cy * u), ((cx + 11) * u, (cy - 7) * u), ((cx + 11) * u, (cy + 7) * u)], fill=255)
        bd.ellipse(((cx - 3.5) * u, (cy - 3.5) * u, (cx + 3.5) * u, (cy + 3.5) * u), fill=255)
        C.fill_mask(img, C.grow_mask(bm, 1.5 * u), C.darken(bc, 0.4))
        C.fill_mask(img, bm, bc)
    return C.downsample(img, SIZE, SIZE)


def generate(reg):
    for i in range(COUNT):
        reg.image("item/item%d" % i, "Images/item/item%d.png" % i, creature(i), "parade")
