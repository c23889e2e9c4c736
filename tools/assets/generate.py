#!/usr/bin/python3
"""Generates every picture, sound and music loop of Twinlink into resources/.

Usage: /usr/bin/python3 tools/assets/generate.py --out resources [--only tiles,ui,...]

Deterministic: fixed seeds throughout, so two runs give identical files.
"""

import argparse
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import common  # noqa: E402

MODULES = ["tiles", "effects", "ui", "parade", "backgrounds", "appicon", "fonts", "sounds", "music"]


def copy_fonts(reg):
    src = "/usr/share/fonts/truetype/noto"
    os.makedirs(os.path.join(reg.out, "Fonts"), exist_ok=True)
    for name in ("NotoSans-Regular.ttf", "NotoSans-Bold.ttf"):
        shutil.copyfile(os.path.join(src, name), os.path.join(reg.out, "Fonts", name))
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copyfile(os.path.join(here, "OFL.txt"), os.path.join(reg.out, "Fonts", "OFL.txt"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default="resources", help="resources folder to write into")
    ap.add_argument("--only", default="", help="comma-separated subset of: " + ",".join(MODULES)
                    + " (writes manifest.partial.json instead of manifest.json)")
    args = ap.parse_args()
    only = [m for m in args.only.split(",") if m]
    for m in only:
        if m not in MODULES:
            ap.error("unknown module " + m)
    reg = common.Registry(os.path.abspath(args.out))
    if not only:
        # A full run owns these folders: start them empty so no stale file survives a rename.
        for sub in ("Images", "Sound", "Music"):
            shutil.rmtree(os.path.join(reg.out, sub), ignore_errors=True)
        partial = os.path.join(reg.out, "manifest.partial.json")
        if os.path.exists(partial):
            os.remove(partial)
    for m in MODULES:
        if only and m not in only:
            continue
        print("generating", m, flush=True)
        if m == "fonts":
            copy_fonts(reg)
            continue
        mod = __import__(m)
        mod.generate(reg)
    reg.write_manifest("manifest.json" if not only else "manifest.partial.json")
    if not only:
        print("wrote %d images, %d sounds, %d music loops" % (len(reg.images), len(reg.sounds), len(reg.music)))


if __name__ == "__main__":
    main()
