"""The 14 play backgrounds ("Bg/1" ... "Bg/14") and the menu background, 1920x1080.

Soft gradients and large simple shapes: they stay calm behind the board, scale well to any
screen and compress well as PNG.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import common as C

W, H = 1920, 1080
SS = 2


class Scene:
    def __init__(self, seed):
        self.w, self.h = W * SS, H * SS
        self.rng = random.Random(seed)
        self.img = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 255))

    # All coordinates below are in 1920x1080 units.
    def sky(self, stops):
        self.img.alpha_composite(C.vgradient(self.w, self.h, stops))

    def glow(self, cx, cy, r, colour, alpha=200):
        g = C.radial_gradient(self.w, self.h, cx * SS, cy * SS, r * SS,
                              [(0, colour + (alpha,)), (0.45, colour + (alpha // 3,)), (1, colour + (0,))])
        self.img.alpha_composite(g)

    def disc(self, cx, cy, r, top, bottom=None, alpha=255):
        m = C.ellipse_mask(self.w, self.h, ((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS))
        fill = C.vgradient(self.w, self.h, [(max(0, (cy - r) / H), top + (alpha,)),
                                           (min(1, (cy + r) / H), (bottom or top) + (alpha,))])
        C.fill_mask(self.img, m, fill)
        return m

    def hills(self, base, amp, waves, top, bottom, phase=0.0, blur=0):
        pts = [(0, self.h)]
        for i in range(0, 257):
            x = i / 256
            y = base
            for k, (a, f) in enumerate(waves):
                y += amp * a * math.sin(2 * math.pi * f * x + phase * (k + 1))
            pts.append((x * self.w, y * SS))
        pts.append((self.w, self.h))
        m = C.polygon_mask(self.w, self.h, pts)
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * SS))
        ytop = max(0.0, (base - amp * 1.5) / H)
        C.fill_mask(self.img, m, C.vgradient(self.w, self.h, [(ytop, top), (1, bottom)]))
        # A light rim along the crest.
        rim = ImageChops.subtract(m, ImageChops.offset(m, 0, 5 * SS))
        C.fill_mask(self.img, rim, C.lighten(top, 0.35) + (120,))

    def cloud(self, cx, cy, s, alpha=235, colour=(255, 255, 255)):
        m = C.new_mask(self.w, self.h)
        d = ImageDraw.Draw(m)
        # A flat-bottomed base and rounded puffs on top.
        d.ellipse(((cx - 1.25 * s) * SS, (cy + 0.0 * s) * SS, (cx + 1.25 * s) * SS, (cy + 0.55 * s) * SS), fill=255)
        for dx, dy, r in ((-0.75, 0.12, 0.36), (-0.3, -0.12, 0.5), (0.28, -0.05, 0.44), (0.78, 0.14, 0.32)):
            x, y, rr = (cx + dx * s) * SS, (cy + dy * s) * SS, r * s * SS
            d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=255)
        self.img.alpha_composite(C.shadow(m, (0, int(10 * SS)), 12 * SS, 0.08, (40, 60, 120)))
        C.fill_mask(self.img, m.point(lambda v: v * alpha // 255), colour)

    def dots(self, n, rmin, rmax, colour, amin, amax, area=(0, 0, W, H), blur=0, ring=False):
        m = C.new_mask(self.w, self.h)
        d = ImageDraw.Draw(m)
        for _ in range(n):
            x = self.rng.uniform(area[0], area[2]) * SS
            y = self.rng.uniform(area[1], area[3]) * SS
            r = self.rng.uniform(rmin, rmax) * SS
            a = int(self.rng.uniform(amin, amax))
            if ring:
                d.ellipse((x - r, y - r, x + r, y + r), outline=a, width=max(2, int(r * 0.18)))
            else:
                d.ellipse((x - r, y - r, x + r, y + r), fill=a)
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * SS))
        C.fill_mask(self.img, m, colour)

    def sparkles(self, n, rmin, rmax, colour, area=(0, 0, W, H)):
        m = C.new_mask(self.w, self.h)
        d = ImageDraw.Draw(m)
        for _ in range(n):
            x = self.rng.uniform(area[0], area[2]) * SS
            y = self.rng.uniform(area[1], area[3]) * SS
            r = self.rng.uniform(rmin, rmax) * SS
            d.polygon(C.star_points(x, y, r, r * 0.28, 4, -90), fill=int(self.rng.uniform(150, 255)))
        C.fill_mask(self.img, m, colour)

    def rays(self, cx, cy, n, colour, alpha, spread=0.07, length=2600):
        m = C.new_mask(self.w, self.h)
        d = ImageDraw.Draw(m)
        for i in range(n):
            a = math.radians(90 - 50 + 100 * (i + 0.5) / n + self.rng.uniform(-3, 3))
            w = spread * self.rng.uniform(0.5, 1.2)
            p0 = (cx * SS, cy * SS)
            p1 = ((cx + math.cos(a - w) * length) * SS, (cy + math.sin(a - w) * length) * SS)
            p2 = ((cx + math.cos(a + w) * length) * SS, (cy + math.sin(a + w) * length) * SS)
            d.polygon([p0, p1, p2], fill=alpha)
        m = m.filter(ImageFilter.GaussianBlur(14 * SS))
        C.fill_mask(self.img, m, colour)

    def poly(self, pts, top, bottom, ytop=None, ybot=None):
        m = C.polygon_mask(self.w, self.h, [(x * SS, y * SS) for x, y in pts])
        ys = [y for _, y in pts]
        yt = (min(ys) if ytop is None else ytop) / H
        yb = (max(ys) if ybot is None else ybot) / H
        C.fill_mask(self.img, m, C.vgradient(self.w, self.h, [(max(0, yt), top), (min(1, yb), bottom)]))
        return m

    def vignette(self, strength=70):
        v = C.radial_gradient(self.w, self.h, self.w / 2, self.h / 2, self.w * 0.62,
                              [(0, (0, 0, 0, 0)), (0.7, (0, 0, 0, 0)), (1, (20, 10, 40, strength))])
        self.img.alpha_composite(v)

    def result(self):
        return self.img.resize((W, H), Image.LANCZOS).convert("RGB")


# --------------------------------------------------------------------------------------------

def meadow(s):
    s.sky([(0, (110, 196, 255)), (0.6, (190, 232, 255)), (1, (220, 245, 255))])
    s.glow(1560, 170, 420, (255, 246, 200), 230)
    s.disc(1560, 170, 90, (255, 250, 210), (255, 226, 120))
    for cx, cy, sc in ((300, 180, 110), (900, 120, 80), (1250, 300, 95), (620, 380, 60)):
        s.cloud(cx, cy, sc)
    s.hills(760, 60, [(1, 0.8), (0.5, 2.1)], (150, 222, 120), (100, 190, 90), 0.4)
    s.hills(860, 50, [(1, 1.1), (0.4, 2.7)], (120, 206, 96), (70, 170, 76), 1.3)
    s.hills(960, 40, [(1, 0.7), (0.6, 1.9)], (96, 190, 86), (52, 150, 64), 2.1)
    s.dots(40, 5, 9, (255, 255, 255), 160, 240, (0, 900, W, H))
    s.dots(30, 5, 9, (255, 220, 90), 160, 240, (0, 900, W, H))


def sunset(s):
    s.sky([(0, (110, 80, 190)), (0.45, (255, 130, 140)), (0.75, (255, 190, 120)), (1, (255, 220, 150))])
    s.glow(960, 760, 700, (255, 220, 150), 220)
    s.disc(960, 760, 210, (255, 246, 190), (255, 170, 90))
    for i, y in enumerate((640, 700, 760)):
        s.img.alpha_composite(_band(s, y, 10 + i * 4, (255, 150, 120, 150)))
    s.hills(820, 40, [(1, 0.6), (0.5, 1.7)], (170, 90, 150), (130, 70, 140), 0.9)
    s.hills(920, 50, [(1, 0.9), (0.4, 2.3)], (120, 60, 130), (80, 40, 110), 2.0)
    for cx, cy, sc in ((330, 260, 90), (1580, 200, 110)):
        s.cloud(cx, cy, sc, alpha=150, colour=(255, 220, 230))


def _band(s, y, h, colour):
    layer = C.new_layer(s.w, s.h)
    ImageDraw.Draw(layer).rectangle((0, y * SS, s.w, (y + h) * SS), fill=colour)
    mask = C.new_mask(s.w, s.h)
    ImageDraw.Draw(mask).ellipse((660 * SS, 520 * SS, 1260 * SS, 1000 * SS), fill=255)
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    return layer


def night(s):
    s.sky([(0, (20, 24, 80)), (0.6, (60, 50, 140)), (1, (110, 80, 170))])
    s.dots(220, 1.2, 3.2, (255, 255, 240), 120, 255, (0, 0, W, 760))
    s.sparkles(18, 8, 16, (255, 250, 220), (0, 0, W, 600))
    s.glow(1500, 220, 330, (200, 210, 255), 150)
    moon = C.ellipse_mask(s.w, s.h, (1410 * SS, 130 * SS, 1590 * SS, 310 * SS))
    cut = C.ellipse_mask(s.w, s.h, (1455 * SS, 105 * SS, 1635 * SS, 285 * SS))
    C.fill_mask(s.img, ImageChops.subtract(moon, cut), C.vgradient(s.w, s.h, [(0.1, (255, 252, 230)),
                                                                               (0.3, (240, 230, 190))]))
    s.hills(830, 50, [(1, 0.7), (0.5, 2.2)], (70, 70, 150), (50, 50, 120), 0.3)
    s.hills(940, 45, [(1, 1.2), (0.3, 3.1)], (44, 44, 110), (30, 30, 80), 1.7)


def ocean(s):
    s.sky([(0, (90, 220, 255)), (0.45, (40, 150, 230)), (1, (20, 70, 160))])
    s.rays(960, -80, 9, (255, 255, 255), 70)
    s.dots(60, 6, 22, (230, 250, 255), 80, 170, (0, 100, W, 950), ring=True)
    s.hills(970, 40, [(1, 0.8), (0.4, 2.1)], (250, 220, 160), (220, 180, 120), 0.6)
    rng = s.rng
    for x in (160, 380, 1500, 1760, 1100):
        h = rng.uniform(200, 330)
        pts = []
        for i in range(21):
            t = i / 20
            pts.append((x + math.sin(t * 7 + x) * 24 - 18 * (1 - t), 1010 - h * t))
        for i in range(20, -1, -1):
            t = i / 20
            pts.append((x + math.sin(t * 7 + x) * 24 + 18 * (1 - t), 1010 - h * t))
        s.poly(pts, (110, 220, 140), (40, 150, 90))
    s.dots(30, 3, 7, (255, 255, 255), 120, 220, (0, 980, W, H))


def forest(s):
    s.sky([(0, (150, 230, 220)), (0.7, (220, 250, 230)), (1, (230, 250, 220))])
    s.glow(500, 200, 400, (255, 255, 220), 200)
    rng = s.rng
    for layer, (base, col_top, col_bot, size) in enumerate((
            (720, (120, 200, 170), (110, 190, 160), 150), (830, (70, 170, 120), (60, 150, 110), 190),
            (960, (40, 130, 90), (30, 110, 80), 240))):
        s.hills(base + 40, 20, [(1, 1.3)], col_top, col_bot, layer * 0.7)
        x = rng.uniform(-60, 40)
        while x < W + 80:
            h = size * rng.uniform(0.8, 1.25)
            w = h * 0.42
            s.poly([(x, base - h), (x + w, base + 60), (x - w, base + 60)], C.lighten(col_top, 0.08), col_bot,
                   base - h, base + 60)
            x += w * rng.uniform(1.1, 1.7)


def candy(s):
    s.sky([(0, (255, 200, 230)), (0.5, (255, 170, 210)), (1, (250, 150, 200))])
    s.dots(36, 30, 90, (255, 255, 255), 40, 90, blur=2)
    for (x, y, r, c) in ((220, 230, 110, (120, 220, 255)), (1700, 300, 130, (255, 230, 120)),
                         (1500, 900, 120, (180, 160, 255)), (300, 880, 100, (140, 235, 170))):
        m = C.ellipse_mask(s.w, s.h, ((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS))
        C.fill_mask(s.img, m, c + (150,))
        for k in range(1, 4):
            rr = r * k / 4
            ring = C.ellipse_mask(s.w, s.h, ((x - rr) * SS, (y - rr) * SS, (x + rr) * SS, (y + rr) * SS))
            ring = ImageChops.subtract(ring, C.shrink_mask(ring, 9 * SS))
            C.fill_mask(s.img, ring, (255, 255, 255, 130))
    s.sparkles(24, 10, 20, (255, 255, 255))


def snow(s):
    s.sky([(0, (150, 200, 250)), (0.6, (210, 235, 255)), (1, (240, 250, 255))])
    s.poly([(-100, 900), (380, 330), (700, 760), (980, 420), (1380, 900)], (230, 240, 255), (170, 195, 235))
    s.poly([(700, 900), (1260, 260), (1700, 700), (1900, 480), (2100, 900)], (225, 236, 255), (160, 186, 230))
    for (px, py) in ((380, 330), (980, 420), (1260, 260), (1900, 480)):
        s.poly([(px, py), (px + 90, py + 110), (px + 40, py + 95), (px, py + 125), (px - 40, py + 95),
                (px - 90, py + 110)], (255, 255, 255), (245, 250, 255))
    s.hills(930, 35, [(1, 0.9), (0.5, 2.0)], (250, 252, 255), (225, 235, 250), 0.2)
    s.dots(160, 2.5, 7, (255, 255, 255), 140, 240)


def autumn(s):
    s.sky([(0, (255, 214, 150)), (0.6, (255, 236, 190)), (1, (255, 244, 210))])
    s.glow(1400, 260, 420, (255, 240, 190), 200)
    s.hills(780, 60, [(1, 0.8), (0.5, 2.3)], (250, 170, 90), (230, 140, 70), 0.5)
    rng = s.rng
    for x in range(60, W, 170):
        if rng.random() < 0.35:
            continue
        y = 800 + rng.uniform(-30, 30)
        s.poly([(x - 8, y), (x + 8, y), (x + 6, y + 90), (x - 6, y + 90)], (140, 90, 60), (120, 70, 40))
        col = [(240, 110, 60), (255, 170, 50), (220, 80, 60)][rng.randrange(3)]
        s.disc(x, y - 20, rng.uniform(50, 75), C.lighten(col, 0.2), col)
    s.hills(900, 50, [(1, 1.0), (0.4, 2.6)], (240, 140, 70), (210, 100, 50), 1.4)
    s.hills(1000, 40, [(1, 0.6), (0.5, 1.8)], (220, 110, 60), (190, 80, 40), 2.6)
    s.dots(18, 7, 12, (255, 130, 60), 150, 220, (0, 620, W, 900))


def lavender(s):
    s.sky([(0, (200, 180, 255)), (0.5, (230, 200, 250)), (1, (255, 220, 240))])
    s.dots(28, 60, 160, (255, 255, 255), 30, 70, blur=6)
    s.dots(20, 40, 110, (190, 150, 255), 40, 90, blur=4)
    s.sparkles(30, 8, 18, (255, 255, 255))
    s.hills(960, 40, [(1, 0.7), (0.5, 1.6)], (180, 150, 240), (150, 120, 220), 0.8, blur=2)


def mint(s):
    s.sky([(0, (180, 245, 225)), (1, (120, 220, 200))])
    layer = C.new_layer(s.w, s.h)
    d = ImageDraw.Draw(layer)
    for i in range(-12, 30):
        x = i * 140 * SS
        d.polygon([(x, 0), (x + 60 * SS, 0), (x - 540 * SS, s.h), (x - 600 * SS, s.h)], fill=(255, 255, 255, 40))
    s.img.alpha_composite(layer)
    s.dots(14, 60, 140, (255, 255, 255), 40, 80, ring=True)
    s.dots(24, 12, 30, (255, 255, 255), 60, 120)


def desert(s):
    s.sky([(0, (120, 200, 250)), (0.55, (250, 220, 180)), (1, (255, 236, 200))])
    s.glow(480, 300, 380, (255, 240, 190), 210)
    s.disc(480, 300, 100, (255, 250, 200), (255, 200, 110))
    s.poly([(1150, 760), (1210, 560), (1560, 560), (1620, 760)], (230, 140, 100), (200, 110, 80))
    s.poly([(1480, 760), (1520, 640), (1760, 640), (1800, 760)], (220, 130, 90), (190, 100, 70))
    s.hills(800, 40, [(1, 0.8), (0.5, 2.1)], (255, 210, 140), (245, 190, 120), 0.5)
    s.hills(900, 55, [(1, 0.6), (0.4, 1.7)], (250, 190, 120), (235, 165, 100), 1.8)
    for (x, y, h) in ((300, 930, 170), (1650, 980, 140)):
        s.poly([(x - 18, y), (x + 18, y), (x + 18, y - h), (x - 18, y - h)], (120, 200, 110), (70, 160, 80))
        s.disc(x, y - h, 18, (120, 200, 110))
        s.poly([(x - 18, y - h * 0.45), (x - 60, y - h * 0.45), (x - 60, y - h * 0.8), (x - 38, y - h * 0.8),
                (x - 38, y - h * 0.6), (x - 18, y - h * 0.6)], (120, 200, 110), (90, 180, 95))


def space(s):
    s.sky([(0, (14, 16, 50)), (0.5, (40, 30, 100)), (1, (70, 40, 130))])
    s.glow(500, 600, 700, (140, 80, 220), 90)
    s.glow(1500, 300, 600, (60, 120, 220), 80)
    s.dots(300, 1, 3, (255, 255, 255), 100, 255)
    s.sparkles(24, 8, 18, (255, 250, 230))
    s.disc(1560, 780, 170, (255, 170, 120), (220, 90, 110))
    ring = C.ellipse_mask(s.w, s.h, (1290 * SS, 740 * SS, 1830 * SS, 830 * SS))
    ring = ImageChops.subtract(ring, C.ellipse_mask(s.w, s.h, (1330 * SS, 758 * SS, 1790 * SS, 812 * SS)))
    C.fill_mask(s.img, ring, (255, 230, 180, 220))
    s.disc(330, 260, 80, (140, 220, 255), (70, 140, 230))
    s.disc(860, 900, 40, (200, 255, 180), (110, 200, 120))


def flowers(s):
    s.sky([(0, (140, 210, 255)), (0.7, (210, 240, 255)), (1, (230, 250, 255))])
    for cx, cy, sc in ((400, 200, 100), (1400, 160, 120)):
        s.cloud(cx, cy, sc)
    s.hills(820, 70, [(1, 0.7), (0.4, 2.0)], (170, 230, 120), (130, 210, 100), 0.7)
    s.hills(940, 50, [(1, 1.0), (0.5, 2.4)], (130, 210, 100), (90, 180, 80), 2.2)
    rng = s.rng
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(880, H)
        col = [(255, 120, 160), (255, 220, 80), (255, 255, 255), (180, 140, 255)][rng.randrange(4)]
        r = rng.uniform(8, 14)
        for k in range(5):
            a = k * 2 * math.pi / 5
            s.disc(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7, col)
        s.disc(x, y, r * 0.5, (255, 200, 60))


def aurora(s):
    s.sky([(0, (10, 30, 60)), (0.6, (20, 70, 110)), (1, (40, 110, 130))])
    s.dots(160, 1, 2.6, (255, 255, 255), 100, 230, (0, 0, W, 700))
    for k, (col, base, amp) in enumerate((((80, 255, 170), 300, 80), ((120, 200, 255), 380, 60),
                                          ((200, 130, 255), 250, 50))):
        m = C.new_mask(s.w, s.h)
        d = ImageDraw.Draw(m)
        top, bot = [], []
        for i in range(0, 101):
            x = i / 100 * W
            y = base + amp * math.sin(i / 100 * 2 * math.pi * (1.2 + k * 0.3) + k)
            top.append((x * SS, (y - 60) * SS))
            bot.append((x * SS, (y + 90) * SS))
        d.polygon(top + bot[::-1], fill=150)
        m = m.filter(ImageFilter.GaussianBlur(30 * SS))
        C.fill_mask(s.img, m, col)
    s.hills(860, 50, [(1, 0.8), (0.5, 2.2)], (30, 70, 90), (20, 50, 70), 0.4)
    s.hills(950, 40, [(1, 1.2), (0.4, 2.9)], (16, 44, 60), (10, 30, 44), 1.5)


def menu(s):
    s.sky([(0, (96, 190, 255)), (0.65, (180, 230, 255)), (1, (220, 245, 255))])
    # Rainbow arcs.
    for k, col in enumerate(((255, 110, 110), (255, 180, 80), (255, 230, 100), (120, 220, 120),
                             (100, 180, 255), (170, 130, 255))):
        r = 760 - k * 40
        m = C.ellipse_mask(s.w, s.h, ((960 - r) * SS, (1020 - r) * SS, (960 + r) * SS, (1020 + r) * SS))
        m = ImageChops.subtract(m, C.ellipse_mask(s.w, s.h, ((960 - r + 40) * SS, (1020 - r + 40) * SS,
                                                            (960 + r - 40) * SS, (1020 + r - 40) * SS)))
        C.fill_mask(s.img, m, col + (120,))
    for cx, cy, sc in ((260, 240, 110), (1680, 200, 120), (980, 110, 70)):
        s.cloud(cx, cy, sc)
    s.hills(800, 60, [(1, 0.8), (0.5, 2.0)], (150, 226, 120), (110, 200, 96), 1.0)
    s.hills(900, 45, [(1, 1.1), (0.4, 2.6)], (120, 210, 100), (80, 180, 80), 2.3)
    s.sparkles(16, 10, 20, (255, 255, 255), (0, 0, W, 600))


THEMES = [meadow, sunset, night, ocean, forest, candy, snow, autumn, lavender, mint, desert, space, flowers, aurora]


def generate(reg):
    for n, fn in enumerate(THEMES, start=1):
        s = Scene(500 + n)
        fn(s)
        reg.image("Bg/%d" % n, "Images/Bg/%d.jpg" % n, s.result(), "background")
    s = Scene(499)
    menu(s)
    reg.image("bg_menu", "Images/Bg/menu.jpg", s.result(), "background")
