#!/usr/bin/env bash
# The browser build's copy of the resources (tools/assets/webresources.py), on a small fixture: the
# pictures (PNG and JPEG) become WebP of the same size with their transparency kept exactly, the sound effects Ogg
# Vorbis, the manifest names the new files, everything else is copied as it is, the licence list
# stays out, a second run rewrites nothing and files whose source is gone are removed.
# Usage: check-web-resources.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 - "$src" "$scratch" <<'PY'
import json, os, struct, subprocess, sys, time, wave
from PIL import Image

src, scratch = sys.argv[1], sys.argv[2]
res, out = os.path.join(scratch, "resources"), os.path.join(scratch, "out")
tool = os.path.join(src, "tools", "assets", "webresources.py")
failures = []

def check(ok, what):
    if not ok:
        failures.append(what)

os.makedirs(os.path.join(res, "Images", "Tiles"))
os.makedirs(os.path.join(res, "Sound"))
os.makedirs(os.path.join(res, "Music"))
os.makedirs(os.path.join(res, "Level"))
tile = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
for x in range(8, 56):
    for y in range(8, 40):
        tile.putpixel((x, y), (200, 40 + x, 30 + y, 255 if x < 32 else 128))
tile.save(os.path.join(res, "Images", "Tiles", "a.png"))
Image.new("RGB", (40, 30), (10, 120, 200)).save(os.path.join(res, "Images", "bg.png"))
Image.new("RGB", (48, 27), (200, 120, 10)).save(os.path.join(res, "Images", "sky.jpg"), quality=92)
with wave.open(os.path.join(res, "Sound", "click.wav"), "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(44100)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * ((i // 50) % 2 * 2 - 1))) for i in range(4410)))
open(os.path.join(res, "Music", "song.ogg"), "wb").write(b"OggS not really music")
open(os.path.join(res, "Level", "level1.json"), "w").write('{"time_dead": 475}')
open(os.path.join(res, "LICENSES.md"), "w").write("licences")
manifest = {"images": {"a": {"path": "Images/Tiles/a.png", "w": 64, "h": 48, "group": "tiles"},
                       "bg": "Images/bg.png", "sky": {"path": "Images/sky.jpg", "w": 48, "h": 27}},
            "sounds": {"click": "Sound/click.wav"}, "music": {"song": "Music/song.ogg"},
            "sound_lists": {"clicks": ["click"]}}
json.dump(manifest, open(os.path.join(res, "manifest.json"), "w"))

def run():
    subprocess.run(["/usr/bin/python3", tool, "--resources", res, "--out", out, "--jobs", "2"], check=True)

run()
files = sorted(os.path.relpath(os.path.join(r, f), out) for r, _, fs in os.walk(out) for f in fs)
check(files == ["Images/Tiles/a.webp", "Images/bg.webp", "Images/sky.webp", "Level/level1.json", "Music/song.ogg",
                "Sound/click.ogg", "manifest.json"], "the files: %s" % files)
m = json.load(open(os.path.join(out, "manifest.json")))
check(m["images"]["a"] == {"path": "Images/Tiles/a.webp", "w": 64, "h": 48, "group": "tiles"}, "image entry %s" % m["images"]["a"])
check(m["images"]["bg"] == "Images/bg.webp", "short image entry %s" % m["images"]["bg"])
check(m["sounds"] == {"click": "Sound/click.ogg"} and m["music"] == {"song": "Music/song.ogg"}, "sounds %s" % m)
check(m["sound_lists"] == {"clicks": ["click"]}, "lists %s" % m["sound_lists"])
a = Image.open(os.path.join(out, "Images", "Tiles", "a.webp"))
check(a.format == "WEBP" and a.size == (64, 48), "a.webp: %s %s" % (a.format, a.size))
a = a.convert("RGBA")
check(all(a.getpixel((x, y))[3] == tile.getpixel((x, y))[3] for x in range(64) for y in range(48)),
      "the transparency is kept exactly")
worst = max(abs(a.getpixel((x, y))[c] - tile.getpixel((x, y))[c]) for x in range(12, 28) for y in range(12, 36) for c in range(3))
check(worst <= 24, "the colours stay close: off by %d" % worst)
check(Image.open(os.path.join(out, "Images", "bg.webp")).size == (40, 30), "bg size")
sky = Image.open(os.path.join(out, "Images", "sky.webp"))
check(sky.format == "WEBP" and sky.size == (48, 27), "a JPEG picture becomes WebP: %s %s" % (sky.format, sky.size))
check(m["images"]["sky"]["path"] == "Images/sky.webp", "JPEG entry %s" % m["images"]["sky"])
check(open(os.path.join(out, "Sound", "click.ogg"), "rb").read(4) == b"OggS", "the sound is Ogg")
check(open(os.path.join(out, "Music", "song.ogg"), "rb").read() == b"OggS not really music", "music copied as it is")

# A second run changes nothing; a source that went away takes its copy with it.
before = {f: (os.stat(os.path.join(out, f)).st_mtime_ns, open(os.path.join(out, f), "rb").read()) for f in files}
time.sleep(0.05)
run()
after = {f: (os.stat(os.path.join(out, f)).st_mtime_ns, open(os.path.join(out, f), "rb").read()) for f in files}
check(before == after, "a second run rewrote: %s" % [f for f in files if before[f] != after[f]])
os.remove(os.path.join(res, "Images", "bg.png"))
run()
check(not os.path.exists(os.path.join(out, "Images", "bg.webp")), "a stale copy stays")
if failures:
    print("FAIL: " + "\nFAIL: ".join(failures), file=sys.stderr)
    sys.exit(1)
print("ok")
PY
