#!/usr/bin/python3
"""The web app's home-screen icons (192 and 512 px) from two of the generated tile pictures
joined by a three-segment line on a rounded plate.

Usage: /usr/bin/python3 tools/assets/webicons.py --resources resources --out web/icons
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import common as C  # noqa: E402

S = 1024  # drawn at this size, then scaled down


def draw(resources):
    img = C.new_layer(S, S)
    # Full-bleed plate (the maskable safe zone is the inner 80 %).
    C.fill_mask(img, C.rounded_mask(S, S, (0, 0, S - 1, S - 1), 0),
                C.vgradient(S, S, [(0, (44, 84, 130)), (1, (22, 44, 78))]))
    tile_path = os.path.join(resources, "Images", "Tiles", "a", "0a.png")
    tile = Image.open(tile_path).convert("RGBA")
    size = int(S * 0.30)
    tile = tile.resize((size, int(size * tile.height / tile.width)), Image.LANCZOS)
    left = (int(S * 0.17), int(S * 0.52))
    right = (int(S * 0.83) - tile.width, int(S * 0.52))
    # The link: up from the left tile, across, down into the right tile.
    cxl, cxr = left[0] + tile.width // 2, right[0] + tile.width // 2
    top = int(S * 0.24)
    line = C.thick_line_mask(S, S, [(cxl, left[1] + 10), (cxl, top), (cxr, top), (cxr, right[1] + 10)],
                             int(S * 0.045))
    C.fill_mask(img, C.grow_mask(line, 10), (120, 50, 0))
    C.fill_mask(img, line, (255, 183, 3))
    for pos in (left, right):
        img.alpha_composite(tile, pos)
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default="resources")
    ap.add_argument("--out", default="web/icons")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    big = draw(args.resources)
    for px in (192, 512):
        C.downsample(big, px, px).save(os.path.join(args.out, "icon-%d.png" % px), optimize=True)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
