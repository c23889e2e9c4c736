#!/usr/bin/python3
"""The browser build's copy of resources/: the same files and names, with the pictures as WebP
(lossy at QUALITY, their transparency kept exactly) and the sound effects as Ogg Vorbis, which a
phone downloads in about a third of the bytes; manifest.json names the new files. Pictures keep
their sizes, so the game draws them as before. The output is the same on every run with the same
inputs; files that did not change are not rewritten.

Usage: /usr/bin/python3 tools/assets/webresources.py --resources resources --out DIR [--quality 90]
       [--jobs N]
"""

import argparse
import concurrent.futures
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

SKIPPED = {"LICENSES.md"}  # the browser build leaves the licence list out of its package
PICTURES = {".png", ".jpg"}  # become WebP (the backgrounds are JPEG for the desktop's start)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def webp(src, quality):
    im = Image.open(src)
    im.load()
    if im.mode not in ("RGB", "RGBA"):
        im = im.convert("RGBA" if "A" in im.getbands() or "transparency" in im.info else "RGB")
    out = io.BytesIO()
    im.save(out, "WEBP", quality=quality, alpha_quality=100, method=6, exact=True)
    return out.getvalue()


def vorbis(src):
    with tempfile.TemporaryDirectory() as tmp:
        dst = os.path.join(tmp, "out.ogg")
        # A fixed stream serial: the same file on every run.
        subprocess.run(["oggenc", "-Q", "-q", "4", "-s", "1", "-o", dst, src], check=True)
        with open(dst, "rb") as f:
            return f.read()


def renamed(rel):
    base, ext = os.path.splitext(rel)
    if rel.startswith("Images/") and ext in PICTURES:
        return base + ".webp"
    if rel.startswith("Sound/") and ext == ".wav":
        return base + ".ogg"
    return rel


def convert(job):
    src, dst, rel, quality = job
    if rel.startswith("Images/") and os.path.splitext(rel)[1] in PICTURES:
        data = webp(src, quality)
    elif rel.endswith(".wav"):
        data = vorbis(src)
    else:
        with open(src, "rb") as f:
            data = f.read()
    write_if_changed(dst, data)
    return rel


def manifest(text):
    doc = json.loads(text)
    for entry in doc.get("images", {}).values():
        if isinstance(entry, dict) and isinstance(entry.get("path"), str):
            entry["path"] = renamed(entry["path"])
    images = doc.get("images", {})
    for name, entry in list(images.items()):
        if isinstance(entry, str):
            images[name] = renamed(entry)
    sounds = doc.get("sounds", {})
    for name, path in list(sounds.items()):
        if isinstance(path, str):
            sounds[name] = renamed(path)
    return (json.dumps(doc, indent=1, sort_keys=True) + "\n").encode()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--quality", type=int, default=90)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args()
    if shutil.which("oggenc") is None:
        sys.exit("webresources: oggenc is missing (Debian package vorbis-tools; scripts/install-deps.sh installs it)")

    jobs, wanted = [], set()
    for root, dirs, files in os.walk(args.resources):
        dirs.sort()
        for name in sorted(files):
            src = os.path.join(root, name)
            rel = os.path.relpath(src, args.resources).replace(os.sep, "/")
            if rel in SKIPPED:
                continue
            out = renamed(rel)
            wanted.add(out)
            dst = os.path.join(args.out, out)
            if rel == "manifest.json":
                with open(src, encoding="utf-8") as f:
                    write_if_changed(dst, manifest(f.read()))
                continue
            jobs.append((src, dst, rel, args.quality))
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        list(pool.map(convert, jobs, chunksize=4))
    # Files of an earlier run whose source is gone.
    for root, _, files in os.walk(args.out):
        for name in files:
            path = os.path.join(root, name)
            if os.path.relpath(path, args.out).replace(os.sep, "/") not in wanted:
                os.remove(path)


if __name__ == "__main__":
    main()
