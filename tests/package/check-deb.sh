#!/usr/bin/env bash
# Builds the .deb of a configured build tree, checks what it declares and holds, extracts it into a
# scratch root and starts the installed game headless from there to the main menu.
# Usage: check-deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack wrote no .deb"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image libsdl2-ttf libsdl2-mixer libsqlite3 libcurl fonts-noto-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = twinlink ] || fail "package name"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
# libcurl (and its TLS stack) is opened on the first web request: the program does not link it, so
# a start does not load it, and the package depends on it by name.
if readelf -d "$root/usr/games/twinlink" | grep -q 'NEEDED.*libcurl'; then
  fail "the game links libcurl instead of opening it on first use"
fi
app=org.twinlink.Twinlink
for f in usr/games/twinlink usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
         usr/share/twinlink/resources/manifest.json usr/share/doc/twinlink/copyright \
         usr/share/doc/twinlink/changelog.gz; do
  [ -e "$root/$f" ] || fail "package lacks /$f"
done
[ ! -e "$root/usr/bin" ] || fail "a game's program belongs in /usr/games, not /usr/bin"
# The fonts are fonts-noto-core's files, reached through links: installed, the package's
# dependency provides them; here the host's copy of that package stands in for it.
fonts=usr/share/twinlink/resources/Fonts
for font in NotoSans-Regular.ttf NotoSans-Bold.ttf; do
  [ -L "$root/$fonts/$font" ] || fail "/$fonts/$font is a copy, not a link to fonts-noto-core's file"
  target=$(realpath -m "/$fonts/$(readlink "$root/$fonts/$font")")
  dpkg -S "$target" 2>/dev/null | grep -q '^fonts-noto-core:' || fail "/$fonts/$font points at $target, not fonts-noto-core's"
done
mkdir -p "$root/usr/share/fonts/truetype"
ln -s /usr/share/fonts/truetype/noto "$root/usr/share/fonts/truetype/noto"
for size in 16 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -f "$icon" ] || fail "package lacks the ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop file does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || fail "metainfo does not validate"

# Started from an unrelated working folder, the installed game must use its own resources. A first
# start opens the tutorial; its back button leads to the menu.
cat >"$scratch/menu.script" <<'SCRIPT'
wait 0.5
expect_scene Help
tap BackButton
wait 2
expect_scene Main
quit
SCRIPT
set +e
(cd "$scratch" && env -u TWINLINK_RESOURCES "$root/usr/games/twinlink" --headless --dt 0.02 --frames 600 \
   --data-dir "$scratch/data" --scene Main --script "$scratch/menu.script" --verbose) >"$scratch/run.log" 2>&1
rc=$?
set -e
[ $rc -eq 0 ] || { tail -n 40 "$scratch/run.log" >&2; fail "installed game exited with $rc"; }
grep -q "Resources: reading from $root/usr/share/twinlink/resources" "$scratch/run.log" ||
  { grep -i resources "$scratch/run.log" >&2; fail "installed game did not read its own resources"; }
if grep -q "Resources: picture could not be loaded\|missing resource" "$scratch/run.log"; then
  fail "installed game misses resources"
fi
# Every face the game drew with is one of those links (the menu may need only one of them).
grep -q "^debug: font: " "$scratch/run.log" || fail "installed game opened no font"
if grep "^debug: font: " "$scratch/run.log" | grep -qv "^debug: font: $root/$fonts/NotoSans-\(Regular\|Bold\)\.ttf$"; then
  grep "font" "$scratch/run.log" >&2
  fail "installed game drew with another font than fonts-noto-core's Noto Sans"
fi
echo "package ok: $(basename "$deb")"
