"""Shared drawing helpers and the manifest registry for the asset generator.

Everything here is deterministic: no clocks, no unseeded randomness, PNGs are written
without metadata so that two runs give byte-identical files.
"""

import json
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter

# Supersampling factor used for anti-aliased procedural drawing.
SS = 4

# Cohesive palette (bright and friendly). Every module picks its colours from here.
PALETTE = {
    "sky": (86, 182, 255),
    "sky_dark": (38, 110, 214),
    "grass": (112, 206, 92),
    "grass_dark": (52, 150, 62),
    "sun": (255, 206, 64),
    "orange": (255, 150, 52),
    "orange_dark": (214, 96, 24),
    "red": (240, 78, 78),
    "red_dark": (176, 40, 52),
    "pink": (255, 128, 176),
    "purple": (150, 102, 230),
    "purple_dark": (96, 58, 170),
    "teal": (46, 200, 190),
    "teal_dark": (20, 140, 140),
    "blue": (64, 140, 240),
    "blue_dark": (34, 82, 178),
    "green": (88, 200, 96),
    "green_dark": (40, 140, 56),
    "gray": (170, 176, 190),
    "gray_dark": (104, 110, 128),
    "cream": (255, 248, 228),
    "white": (255, 255, 255),
    "ink": (52, 44, 70),
    "gold": (255, 196, 40),
    "gold_dark": (200, 130, 10),
}


def clamp(v, lo=0, hi=255):
    return lo if v < lo else hi if v > hi else v


def mix(c1, c2, t):
    """Linear blend of two colours (tuples of 3 or 4 ints)."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def lighten(c, t):
    return mix(c[:3], (255, 255, 255), t) + tuple(c[3:])


def darken(c, t):
    return mix(c[:3], (0, 0, 0), t) + tuple(c[3:])


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


# --------------------------------------------------------------------------------------------
# Masks and fills
# --------------------------------------------------------------------------------------------

def new_layer(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def new_mask(w, h):
    return Image.new("L", (w, h), 0)


def rounded_mask(w, h, box, radius):
    m = new_mask(w, h)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def ellipse_mask(w, h, box):
    m = new_mask(w, h)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def polygon_mask(w, h, points):
    m = new_mask(w, h)
    ImageDraw.Draw(m).polygon(points, fill=255)
    return m


def solid(w, h, color):
    return Image.new("RGBA", (w, h), rgba(color, color[3] if len(color) > 3 else 255))


def vgradient(w, h, stops):
    """Vertical gradient. stops: list of (t, colour) with t in 0..1 from top to bottom."""
    col = Image.new("RGBA", (1, h))
    px = col.load()
    stops = sorted(stops)
    for y in range(h):
        t = y / max(1, h - 1)
        px[0, y] = _stop_colour(stops, t)
    return col.resize((w, h), Image.NEAREST)


def hgradient(w, h, stops):
    row = Image.new("RGBA", (w, 1))
    px = row.load()
    stops = sorted(stops)
    for x in range(w):
        t = x / max(1, w - 1)
        px[x, 0] = _stop_colour(stops, t)
    return row.resize((w, h), Image.NEAREST)


def radial_gradient(w, h, cx, cy, r, stops):
    """Radial gradient centred at (cx, cy) with radius r (pixels); beyond r the last stop."""
    # Built from a small 1D lookup applied to a distance map at reduced size for speed.
    scale = 4 if max(w, h) > 512 else 1
    sw, sh = max(1, w // scale), max(1, h // scale)
    dist = Image.new("L", (sw, sh))
    dp = dist.load()
    for y in range(sh):
        dy = (y + 0.5) * scale - cy
        for x in range(sw):
            dx = (x + 0.5) * scale - cx
            d = math.sqrt(dx * dx + dy * dy) / r
            dp[x, y] = int(clamp(d * 255, 0, 255))
    dist = dist.resize((w, h), Image.BILINEAR)
    stops = sorted(stops)
    lut = [_stop_colour(stops, i / 255) for i in range(256)]
    bands = []
    for ch in range(4):
        bands.append(dist.point([lut[i][ch] for i in range(256)]))
    return Image.merge("RGBA", bands)


def _stop_colour(stops, t):
    if t <= stops[0][0]:
        c = stops[0][1]
    elif t >= stops[-1][0]:
        c = stops[-1][1]
    else:
        c = stops[-1][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                c = mix(rgba(c0, c0[3] if len(c0) > 3 else 255),
                        rgba(c1, c1[3] if len(c1) > 3 else 255),
                        (t - t0) / max(1e-9, t1 - t0))
                break
    return rgba(c, c[3] if len(c) > 3 else 255)


def fill_mask(base, mask, fill):
    """Composite `fill` (a colour or an RGBA image of base size) onto base through mask."""
    if isinstance(fill, tuple):
        fill = solid(base.width, base.height, fill)
    layer = fill.copy()
    a = ImageChops.multiply(layer.getchannel("A"), mask)
    layer.putalpha(a)
    base.alpha_composite(layer)
    return base


def shadow(mask, offset, blur, opacity, color=(0, 0, 0)):
    """A soft shadow layer from a mask."""
    w, h = mask.size
    m = Image.new("L", (w, h), 0)
    m.paste(mask, offset)
    if blur > 0:
        m = m.filter(ImageFilter.GaussianBlur(blur))
    m = m.point(lambda v: int(v * opacity))
    layer = solid(w, h, color)
    layer.putalpha(m)
    return layer


def glow(mask, blur, color, strength=1.0):
    m = mask.filter(ImageFilter.GaussianBlur(blur))
    if strength != 1.0:
        m = m.point(lambda v: int(clamp(v * strength)))
    layer = solid(mask.width, mask.height, color)
    layer.putalpha(m)
    return layer


def grow_mask(mask, px):
    """Dilate a mask by about px pixels (box blur and a steep ramp; fast for large radii)."""
    if px <= 0:
        return mask
    r = max(1, int(round(px)))
    # After a box blur of radius r, a pixel at distance d outside an edge holds ~ (r - d) / 2r.
    return mask.filter(ImageFilter.BoxBlur(r)).point(lambda v: 255 if v >= 24 else v * 255 // 24)


def shrink_mask(mask, px):
    """Erode a mask by about px pixels."""
    if px <= 0:
        return mask
    return ImageChops.invert(grow_mask(ImageChops.invert(mask), px))


def inner_bevel(mask, depth, light=(255, 255, 255), dark=(0, 0, 0), light_a=0.55, dark_a=0.35):
    """Return a layer with a bevel highlight on the upper-left and shade on the lower-right."""
    w, h = mask.size
    blurred = mask.filter(ImageFilter.GaussianBlur(depth))
    # Highlight: where the shifted-down mask drops off near the top edge.
    shifted = ImageChops.offset(blurred, int(depth * 0.6), int(depth * 0.6))
    hi = ImageChops.subtract(mask, shifted)
    shifted2 = ImageChops.offset(blurred, -int(depth * 0.6), -int(depth * 0.6))
    lo = ImageChops.subtract(mask, shifted2)
    out = new_layer(w, h)
    lh = solid(w, h, light)
    lh.putalpha(hi.point(lambda v: int(v * light_a)))
    ld = solid(w, h, dark)
    ld.putalpha(lo.point(lambda v: int(v * dark_a)))
    out.alpha_composite(lh)
    out.alpha_composite(ld)
    return out


def downsample(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def thick_line_mask(w, h, points, width, closed=False):
    m = new_mask(w, h)
    d = ImageDraw.Draw(m)
    pts = list(points) + ([points[0]] if closed else [])
    d.line(pts, fill=255, width=int(width), joint="curve")
    r = width / 2
    for (x, y) in (pts[0], pts[-1]):
        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    return m


def arc_points(cx, cy, r, a0, a1, steps=48):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# --------------------------------------------------------------------------------------------
# Output registry
# --------------------------------------------------------------------------------------------

JPEG_QUALITY = 92


class Registry:
    """Collects every generated file for the manifest and writes files deterministically."""

    def __init__(self, out_dir):
        self.out = out_dir
        self.images = {}
        self.sounds = {}
        self.sound_lists = {}
        self.music = {}

    def _path(self, rel):
        p = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p

    def image(self, name, rel, img, group, optimize=True):
        if name in self.images:
            raise ValueError("duplicate image name: " + name)
        if img.mode not in ("RGBA", "RGB"):
            img = img.convert("RGBA")
        if rel.endswith(".jpg"):
            # Opaque full-screen pictures: JPEG decodes several times faster than PNG at start.
            img.convert("RGB").save(self._path(rel), "JPEG", quality=JPEG_QUALITY, optimize=True)
        else:
            img.save(self._path(rel), "PNG", optimize=optimize)
        self.images[name] = {"path": rel, "w": img.width, "h": img.height, "group": group}

    def sound(self, name, rel):
        if name in self.sounds:
            raise ValueError("duplicate sound name: " + name)
        self.sounds[name] = rel
        return self._path(rel)

    def song(self, name, rel):
        if name in self.music:
            raise ValueError("duplicate music name: " + name)
        self.music[name] = rel
        return self._path(rel)

    def write_manifest(self, filename="manifest.json"):
        data = {
            "images": {k: self.images[k] for k in sorted(self.images)},
            "sounds": {k: self.sounds[k] for k in sorted(self.sounds)},
            "sound_lists": {k: self.sound_lists[k] for k in sorted(self.sound_lists)},
            "music": {k: self.music[k] for k in sorted(self.music)},
        }
        with open(os.path.join(self.out, filename), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, sort_keys=False, ensure_ascii=False)
            f.write("\n")


class Painter:
    """ImageDraw look-alike that composites every primitive properly ("over") onto an RGBA image.

    ImageDraw writes translucent fills straight into the pixels, which punches see-through holes
    into opaque artwork; this draws each primitive on its own layer and alpha-composites it.
    """

    def __init__(self, img):
        self.img = img

    def __getattr__(self, name):
        def call(*args, **kwargs):
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            getattr(ImageDraw.Draw(layer), name)(*args, **kwargs)
            self.img.alpha_composite(layer)
        return call
