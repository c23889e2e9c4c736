"""Tile picture sets (rendered from Noto Color Emoji) and the board pieces.

Three sets of 36 pictures, one per tile skin letter:
  "a"  creatures (the default set)
  "d"  food
  "b"  monsters and fantasy figures
Every picture is 128x128 with a transparent background and is drawn on a backing plate
(plate_default for "a", plate_kawai for "d", plate_new for "b").
"""

from PIL import Image, ImageDraw, ImageFilter, ImageFont

import common as C

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the only size of the bitmap strikes in Noto Color Emoji

TILE = 128

# Chosen for distinct silhouettes and dominant colours; index = tile kind.
SET_A = [  # creatures
    "\U0001F438",  # 0  frog
    "\U0001F437",  # 1  pig
    "\U0001F98A",  # 2  fox
    "\U0001F43C",  # 3  panda
    "\U0001F427",  # 4  penguin
    "\U0001F989",  # 5  owl
    "\U0001F419",  # 6  octopus
    "\U0001F980",  # 7  crab
    "\U0001F422",  # 8  turtle
    "\U0001F433",  # 9  spouting whale
    "\U0001F420",  # 10 tropical fish
    "\U0001F98B",  # 11 butterfly
    "\U0001F41D",  # 12 bee
    "\U0001F41E",  # 13 lady beetle
    "\U0001F40C",  # 14 snail
    "\U0001F984",  # 15 unicorn
    "\U0001F418",  # 16 elephant
    "\U0001F992",  # 17 giraffe
    "\U0001F993",  # 18 zebra
    "\U0001F981",  # 19 lion
    "\U0001F430",  # 20 rabbit
    "\U0001F9A9",  # 21 flamingo
    "\U0001F99C",  # 22 parrot
    "\U0001F425",  # 23 chick
    "\U0001F994",  # 24 hedgehog
    "\U0001F40A",  # 25 crocodile
    "\U0001F99A",  # 26 peacock
    "\U0001F411",  # 27 ewe
    "\U0001F99D",  # 28 raccoon
    "\U0001F43B",  # 29 bear
    "\U0001F99B",  # 30 hippopotamus
    "\U0001F413",  # 31 rooster
    "\U0001F421",  # 32 blowfish
    "\U0001F41B",  # 33 caterpillar
    "\U0001F435",  # 34 monkey
    "\U0001F42C",  # 35 dolphin
]

SET_D = [  # food
    "\U0001F34E",  # 0  red apple
    "\U0001F34C",  # 1  banana
    "\U0001F347",  # 2  grapes
    "\U0001F349",  # 3  watermelon
    "\U0001F353",  # 4  strawberry
    "\U0001F34D",  # 5  pineapple
    "\U0001F361",  # 6  dango
    "\U0001F352",  # 7  cherries
    "\U0001F951",  # 8  avocado
    "\U0001F346",  # 9  eggplant
    "\U0001F955",  # 10 carrot
    "\U0001F33D",  # 11 corn
    "\U0001F966",  # 12 broccoli
    "\U0001F344",  # 13 mushroom
    "\U0001F950",  # 14 croissant
    "\U0001F9C0",  # 15 cheese
    "\U0001F354",  # 16 burger
    "\U0001F355",  # 17 pizza
    "\U0001F35F",  # 18 fries
    "\U0001F369",  # 19 doughnut
    "\U0001F382",  # 20 birthday cake
    "\U0001F9C1",  # 21 cupcake
    "\U0001F366",  # 22 soft ice cream
    "\U0001F36D",  # 23 lollipop
    "\U0001F36B",  # 24 chocolate bar
    "\U0001F36C",  # 25 candy
    "\U0001F37F",  # 26 popcorn
    "\U0001F363",  # 27 sushi
    "\U0001F359",  # 28 rice ball
    "\U0001F373",  # 29 cooking (fried egg)
    "\U0001F357",  # 30 poultry leg
    "\U0001FAD0",  # 31 blueberries
    "\U0001F350",  # 32 pear
    "\U0001F34A",  # 33 tangerine
    "\U0001F965",  # 34 coconut
    "\U0001F36F",  # 35 honey pot
]

SET_B = [  # monsters and fantasy figures
    "\U0001F47B",  # 0  ghost
    "\U0001F47D",  # 1  alien
    "\U0001F47E",  # 2  alien monster
    "\U0001F916",  # 3  robot
    "\U0001F383",  # 4  jack-o-lantern
    "\U0001F451",  # 5  crown
    "\U0001F479",  # 6  ogre
    "\U0001F9DB",  # 7  vampire
    "\U0001F9D9",  # 8  mage
    "\U0001F9DA",  # 9  fairy
    "\U0001F9DC\u200D\u2640\uFE0F",  # 10 mermaid
    "\U0001F9DD",  # 11 elf
    "\U0001F9DE",  # 12 genie
    "\U0001F9DF",  # 13 zombie
    "\U0001F409",  # 14 dragon
    "\U0001F996",  # 15 t-rex
    "\U0001F608",  # 16 smiling face with horns
    "\U0001F921",  # 17 clown
    "\U0001F4A9",  # 18 pile of poo
    "\U0001F9CC",  # 19 troll
    "\U0001F9B9",  # 20 supervillain
    "\U0001F9B8",  # 21 superhero
    "\U0001F977",  # 22 ninja
    "\U0001F52E",  # 23 crystal ball
    "\U0001F991",  # 24 squid
    "\U0001F577\uFE0F",  # 25 spider
    "\U0001F987",  # 26 bat
    "\U0001F43A",  # 27 wolf
    "\U0001F5FF",  # 28 moai
    "\U0001F385",  # 29 santa
    "\U0001F47C",  # 30 baby angel
    "\u2603\uFE0F",  # 31 snowman
    "\U0001F984",  # 32 unicorn
    "\U0001F426\u200D\U0001F525",  # 33 phoenix
    "\U0001F6F8",  # 34 flying saucer
    "\U0001FABC",  # 35 jellyfish
]

SETS = {"a": SET_A, "d": SET_D, "b": SET_B}
SET_GROUP = {"a": "tiles-a", "d": "tiles-d", "b": "tiles-b"}

# Backing plate colours: (face top, face bottom, side, outline).
PLATES = {
    "plate_default": ((255, 252, 238), (255, 236, 196), (226, 170, 96), (176, 120, 58)),
    "plate_kawai": ((255, 240, 246), (255, 208, 226), (236, 130, 170), (186, 80, 124)),
    "plate_new": ((244, 240, 255), (218, 210, 255), (146, 122, 224), (98, 76, 176)),
    "plate_box": ((196, 144, 88), (170, 116, 64), (120, 76, 38), (88, 52, 24)),
}

_font = None


def emoji_font():
    global _font
    if _font is None:
        _font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    return _font


def render_emoji(seq):
    """The emoji at its native strike size, cropped to its visible pixels."""
    canvas = Image.new("RGBA", (260, 200), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((130, 100), seq, font=emoji_font(), embedded_color=True, anchor="mm")
    bbox = canvas.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if bbox is None:
        raise ValueError("emoji renders empty: %r" % seq)
    return canvas.crop(bbox)


def fit(img, box_w, box_h):
    s = min(box_w / img.width, box_h / img.height)
    w, h = max(1, round(img.width * s)), max(1, round(img.height * s))
    return img.resize((w, h), Image.LANCZOS)


def tile_picture(seq, size=TILE, box=100, cy=None):
    """One tile picture: the emoji fitted into a box, centred, with a soft contact shadow."""
    em = fit(render_emoji(seq), box, box)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    x = (size - em.width) // 2
    cy = size // 2 - 2 if cy is None else cy
    y = cy - em.height // 2
    sh = Image.new("L", (size, size), 0)
    sh.paste(em.getchannel("A"), (x, y + 3))
    sh = sh.filter(ImageFilter.GaussianBlur(2.5)).point(lambda v: int(v * 0.35))
    layer = Image.new("RGBA", (size, size), (40, 24, 10, 0))
    layer.putalpha(sh)
    out.alpha_composite(layer)
    out.alpha_composite(em, (x, y))
    return out


# --------------------------------------------------------------------------------------------
# Board pieces
# --------------------------------------------------------------------------------------------

def _plate_geometry(ss):
    s = TILE * ss
    m = 3 * ss
    face = (m, m, s - m, s - m - 6 * ss)
    side = (m, m + 4 * ss, s - m, s - m)
    return s, face, side, 18 * ss


def plate(top, bottom, side_col, outline):
    ss = C.SS
    s, face, side, r = _plate_geometry(ss)
    img = C.new_layer(s, s)
    side_mask = C.rounded_mask(s, s, side, r)
    img.alpha_composite(C.shadow(side_mask, (0, 2 * ss), 3 * ss, 0.35))
    C.fill_mask(img, side_mask, C.vgradient(s, s, [(0, C.lighten(side_col, 0.1)), (1, C.darken(side_col, 0.1))]))
    face_mask = C.rounded_mask(s, s, face, r)
    C.fill_mask(img, face_mask, C.vgradient(s, s, [(0.0, top), (1.0, bottom)]))
    img.alpha_composite(_masked(C.inner_bevel(face_mask, 3 * ss, light_a=0.9, dark_a=0.18), face_mask))
    # A thin outline around the whole piece keeps tiles apart on busy backgrounds.
    outer = C.rounded_mask(s, s, (face[0], face[1], side[2], side[3]), r)
    ring = C.ImageChops.subtract(outer, C.shrink_mask(outer, ss * 1.5))
    C.fill_mask(img, ring, outline + (200,))
    return C.downsample(img, TILE, TILE)


def _masked(layer, mask):
    a = C.ImageChops.multiply(layer.getchannel("A"), mask)
    layer = layer.copy()
    layer.putalpha(a)
    return layer


def stone():
    ss = C.SS
    s, face, side, r = _plate_geometry(ss)
    rng = __import__("random").Random(991)
    img = C.new_layer(s, s)
    side_mask = C.rounded_mask(s, s, side, r)
    img.alpha_composite(C.shadow(side_mask, (0, 2 * ss), 3 * ss, 0.4))
    C.fill_mask(img, side_mask, (92, 96, 110))
    face_mask = C.rounded_mask(s, s, face, r)
    C.fill_mask(img, face_mask, C.vgradient(s, s, [(0, (196, 200, 212)), (1, (140, 146, 162))]))
    # Cobbles: a few rounded blobs with their own bevel.
    tex = C.new_layer(s, s)
    blobs = [(30, 26, 62, 52), (66, 22, 102, 50), (24, 58, 58, 92), (60, 56, 104, 96), (36, 92, 72, 114),
             (78, 94, 108, 114)]
    for (x0, y0, x1, y1) in blobs:
        j = [v + rng.uniform(-2, 2) for v in (x0, y0, x1, y1)]
        bm = C.new_mask(s, s)
        C.ImageDraw.Draw(bm).rounded_rectangle([v * ss for v in j], radius=9 * ss, fill=255)
        shade = rng.uniform(-0.08, 0.08)
        base = C.mix((170, 176, 190), (120, 126, 142), 0.5 + shade)
        C.fill_mask(tex, bm, C.vgradient(s, s, [(0, C.lighten(base, 0.25)), (1, C.darken(base, 0.1))]))
        tex.alpha_composite(_masked(C.inner_bevel(bm, 2 * ss, light_a=0.7, dark_a=0.45), bm))
    img.alpha_composite(_masked(tex, face_mask))
    # Speckles.
    sp = C.Painter(img)
    for _ in range(60):
        x = rng.uniform(14, 114) * ss
        y = rng.uniform(12, 108) * ss
        rr = rng.uniform(0.6, 1.4) * ss
        c = (80, 84, 98, 120) if rng.random() < 0.6 else (240, 242, 248, 110)
        sp.ellipse((x - rr, y - rr, x + rr, y + rr), fill=c)
    img = _clip(img, C.rounded_mask(s, s, (face[0], face[1], side[2], side[3]), r), keep_shadow=True)
    outer = C.rounded_mask(s, s, (face[0], face[1], side[2], side[3]), r)
    ring = C.ImageChops.subtract(outer, C.shrink_mask(outer, ss * 1.5))
    C.fill_mask(img, ring, (70, 74, 88, 220))
    return C.downsample(img, TILE, TILE)


def _clip(img, mask, keep_shadow=False):
    if keep_shadow:
        return img
    return _masked(img, mask)


def crate():
    ss = C.SS
    s, face, side, r = _plate_geometry(ss)
    img = C.new_layer(s, s)
    x0, y0, x1, y1 = face
    fm = C.rounded_mask(s, s, face, 10 * ss)
    wood = C.vgradient(s, s, [(0, (226, 168, 98)), (1, (190, 128, 66))])
    C.fill_mask(img, fm, wood)
    d = C.Painter(img)
    # Plank seams.
    for i in range(1, 4):
        y = y0 + (y1 - y0) * i / 4
        d.line((x0, y, x1, y), fill=(150, 96, 48, 160), width=int(1.5 * ss))
    # Frame and diagonal brace.
    fw = 13 * ss
    frame = C.new_mask(s, s)
    fd = C.ImageDraw.Draw(frame)
    fd.rounded_rectangle(face, radius=10 * ss, fill=255)
    fd.rounded_rectangle((x0 + fw, y0 + fw, x1 - fw, y1 - fw), radius=3 * ss, fill=0)
    brace = C.thick_line_mask(s, s, [(x0 + fw * 0.7, y1 - fw * 0.7), (x1 - fw * 0.7, y0 + fw * 0.7)], fw * 0.9)
    brace = C.ImageChops.multiply(brace, C.rounded_mask(s, s, (x0 + fw, y0 + fw, x1 - fw, y1 - fw), 3 * ss))
    both = C.ImageChops.lighter(frame, brace)
    img.alpha_composite(C.shadow(both, (0, 2 * ss), 2 * ss, 0.45, (90, 50, 20)))
    C.fill_mask(img, both, C.vgradient(s, s, [(0, (244, 192, 120)), (1, (206, 146, 80))]))
    img.alpha_composite(_masked(C.inner_bevel(both, 2 * ss, light_a=0.7, dark_a=0.5), both))
    # Nails.
    for (nx, ny) in ((x0 + fw / 2, y0 + fw / 2), (x1 - fw / 2, y0 + fw / 2), (x0 + fw / 2, y1 - fw / 2),
                     (x1 - fw / 2, y1 - fw / 2)):
        rr = 2.6 * ss
        d.ellipse((nx - rr, ny - rr, nx + rr, ny + rr), fill=(110, 100, 96, 255))
        d.ellipse((nx - rr * 0.5, ny - rr * 0.6, nx, ny - rr * 0.1), fill=(220, 214, 210, 255))
    ring = C.ImageChops.subtract(fm, C.shrink_mask(fm, ss * 1.5))
    C.fill_mask(img, ring, (110, 66, 30, 230))
    return C.downsample(img, TILE, TILE)


def ice_box():
    ss = C.SS
    s = TILE * ss
    m = 2 * ss
    box = (m, m, s - m, s - m)
    r = 18 * ss
    img = C.new_layer(s, s)
    mk = C.rounded_mask(s, s, box, r)
    C.fill_mask(img, mk, C.vgradient(s, s, [(0, (200, 238, 255, 150)), (0.5, (150, 212, 250, 105)),
                                          (1, (120, 190, 245, 140))]))
    # Frosted rim.
    rim = C.ImageChops.subtract(mk, C.shrink_mask(mk, 7 * ss)).filter(C.ImageFilter.GaussianBlur(2 * ss))
    rim = C.ImageChops.multiply(rim, mk)
    C.fill_mask(img, rim, (245, 252, 255, 200))
    edge = C.ImageChops.subtract(mk, C.shrink_mask(mk, 2 * ss))
    C.fill_mask(img, edge, (255, 255, 255, 235))
    # Diagonal highlight streaks.
    hl = C.new_mask(s, s)
    hd = C.ImageDraw.Draw(hl)
    hd.polygon([(14 * ss, 50 * ss), (50 * ss, 14 * ss), (62 * ss, 14 * ss), (14 * ss, 62 * ss)], fill=150)
    hd.polygon([(14 * ss, 74 * ss), (74 * ss, 14 * ss), (80 * ss, 14 * ss), (14 * ss, 80 * ss)], fill=110)
    hd.polygon([(70 * ss, 114 * ss), (114 * ss, 70 * ss), (114 * ss, 78 * ss), (78 * ss, 114 * ss)], fill=90)
    hl = C.ImageChops.multiply(hl, mk)
    C.fill_mask(img, hl, (255, 255, 255, 255))
    # Fine cracks.
    d = C.Painter(img)
    cracks = [[(96, 20), (88, 34), (94, 42), (84, 56)], [(88, 34), (102, 40)],
              [(22, 100), (34, 92), (40, 98), (52, 88)]]
    for c in cracks:
        d.line([(x * ss, y * ss) for x, y in c], fill=(255, 255, 255, 200), width=int(1.4 * ss), joint="curve")
    # Sparkles.
    for (x, y, rr) in ((100, 100, 6), (30, 28, 4), (104, 26, 3)):
        pts = C.star_points(x * ss, y * ss, rr * ss, rr * ss * 0.25, 4, -90)
        d.polygon(pts, fill=(255, 255, 255, 240))
    return C.downsample(img, TILE, TILE)


def placeholder():
    """Shown for a tile whose picture is missing: a grey plate with a question mark."""
    base = plate((236, 236, 240), (208, 208, 216), (150, 150, 160), (110, 110, 120))
    mark = tile_picture("\u2753", box=72)
    base.alpha_composite(mark)
    return base


def set_preview(letter, plate_name):
    """Shop icon of a picture set: four of its tiles on their plates, 256x256."""
    out = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    p = plate(*PLATES[plate_name])
    seq = SETS[letter]
    kinds = [0, 7, 15, 23] if letter != "b" else [0, 4, 14, 3]
    for i, k in enumerate(kinds):
        x, y = (i % 2) * 124 + 4, (i // 2) * 124 + 4
        out.alpha_composite(p, (x, y))
        out.alpha_composite(tile_picture(seq[k]), (x, y))
    return out


def generate(reg):
    for letter, seq in SETS.items():
        assert len(seq) == 36 and len(set(seq)) == 36, letter
        for kind, ch in enumerate(seq):
            name = "%d%s" % (kind, letter)
            reg.image(name, "Images/Tiles/%s/%s.png" % (letter, name), tile_picture(ch), SET_GROUP[letter])
    for name, cols in PLATES.items():
        reg.image(name, "Images/Board/%s.png" % name, plate(*cols), "board")
    reg.image("stone3d", "Images/Board/stone3d.png", stone(), "board")
    reg.image("Crate", "Images/Board/Crate.png", crate(), "board")
    reg.image("IceBox", "Images/Board/IceBox.png", ice_box(), "board")
    reg.image("tile_missing", "Images/Board/tile_missing.png", placeholder(), "board")
    reg.image("ui_default_piece", "Images/Shop/ui_default_piece.png", set_preview("a", "plate_default"), "shop")
    reg.image("ui_default_fruit", "Images/Shop/ui_default_fruit.png", set_preview("d", "plate_kawai"), "shop")
    reg.image("ui_default_monster", "Images/Shop/ui_default_monster.png", set_preview("b", "plate_new"), "shop")
