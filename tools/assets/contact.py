#!/usr/bin/python3
"""Contact sheets for looking at generated pictures: one PNG per manifest group.

Usage: /usr/bin/python3 tools/assets/contact.py resources /tmp/sheets [--cell 140] [--bg checker|dark|light]
Tile sets are drawn on their backing plates so they look as they do in the game.
"""

import json
import os
import sys

from PIL import Image, ImageDraw

PLATE_FOR = {"tiles-a": "plate_default", "tiles-d": "plate_kawai", "tiles-b": "plate_new"}


def checker(w, h, n=16):
    im = Image.new("RGBA", (w, h), (200, 200, 206, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, n):
        for x in range(0, w, n):
            if (x // n + y // n) % 2:
                d.rectangle((x, y, x + n - 1, y + n - 1), fill=(232, 232, 238, 255))
    return im


def main():
    res, out = sys.argv[1], sys.argv[2]
    cell = int(sys.argv[sys.argv.index("--cell") + 1]) if "--cell" in sys.argv else 140
    os.makedirs(out, exist_ok=True)
    mpath = os.path.join(res, "manifest.json")
    if "--partial" in sys.argv or not os.path.exists(mpath):
        mpath = os.path.join(res, "manifest.partial.json")
    man = json.load(open(mpath))
    groups = {}
    for name, e in man["images"].items():
        groups.setdefault(e["group"], []).append(name)
    for g, names in sorted(groups.items()):
        names.sort(key=lambda n: (len(n), n) if g.startswith("tiles") else (0, n))
        if g.startswith("tiles"):
            names.sort(key=lambda n: int(n[:-1]))
        cols = 6 if g.startswith("tiles") else 8
        c = cell if g != "background" else 480
        rows = (len(names) + cols - 1) // cols
        sheet = checker(cols * c, rows * c)
        plate = None
        if g in PLATE_FOR:
            plate = Image.open(os.path.join(res, man["images"][PLATE_FOR[g]]["path"])).convert("RGBA")
        for i, n in enumerate(names):
            im = Image.open(os.path.join(res, man["images"][n]["path"])).convert("RGBA")
            if plate is not None:
                base = plate.copy()
                base.alpha_composite(im.resize(plate.size))
                im = base
            im.thumbnail((c - 8, c - 8), Image.LANCZOS)
            sheet.alpha_composite(im, ((i % cols) * c + (c - im.width) // 2, (i // cols) * c + (c - im.height) // 2))
        sheet.save(os.path.join(out, g + ".png"))
        print(g, len(names), "->", os.path.join(out, g + ".png"))


if __name__ == "__main__":
    main()
