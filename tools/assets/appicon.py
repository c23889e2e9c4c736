"""The application icon at the usual desktop and web sizes.

A sky-blue rounded square with two equal tiles joined by a three-segment connection line: what the
game is about, readable down to 16 px. Drawn once at 1024 px and scaled down, so every size is the
same picture.
"""

from PIL import Image

import common as C
import tiles

SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)
MASTER = 1024


def _line(img, points, width, colour):
    mask = C.thick_line_mask(MASTER, MASTER, points, width)
    img.alpha_composite(C.shadow(mask, (0, 10), 14, 0.30))
    C.fill_mask(img, mask, colour)


def master_icon():
    s = MASTER
    img = C.new_layer(s, s)
    body = C.rounded_mask(s, s, (24, 24, s - 24, s - 24), 220)
    img.alpha_composite(C.shadow(body, (0, 12), 18, 0.35))
    C.fill_mask(img, body, C.vgradient(s, s, [(0.0, C.PALETTE["sky"]), (1.0, C.PALETTE["sky_dark"])]))
    img.alpha_composite(tiles._masked(C.inner_bevel(body, 16, light_a=0.5, dark_a=0.25), body))

    tile = 400
    plate = tiles.plate(*tiles.PLATES["plate_default"]).resize((tile, tile), Image.LANCZOS)
    face = tiles.tile_picture(tiles.SET_A[0]).resize((tile, tile), Image.LANCZOS)
    a, b = (96, 420), (s - 96 - tile, 204)
    # The connection runs out of the left tile's top, across, and down into the right tile: three
    # straight segments, as in play.
    ax, bx = a[0] + tile // 2, b[0] + tile // 2
    top = 130
    _line(img, [(ax, a[1] + 40), (ax, top), (bx, top), (bx, b[1] + 40)], 64, C.PALETTE["gold"] + (255,))
    for x, y in (a, b):
        img.alpha_composite(plate, (x, y))
        img.alpha_composite(face, (x, y))
    return img


def generate(reg):
    big = master_icon()
    for size in SIZES:
        reg.image("app_icon_%d" % size, "Images/AppIcon/twinlink-%d.png" % size,
                  big.resize((size, size), Image.LANCZOS), "appicon")
