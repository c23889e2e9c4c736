#!/usr/bin/env bash
# Builds the browser build into build-web/ (a folder of static files; the compiler's own files go
# to build-web-cmake/): the wasm libraries first
# (scripts/build-web-deps.sh, cached outside the clone), then the game with emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # the JS optimizer's acorn
# The libraries' progress and any failure's reason are shown as they come; the prefix is the
# last line.
deps_out="$(mktemp)"
trap 'rm -f "$deps_out"' EXIT
./scripts/build-web-deps.sh | tee "$deps_out"
deps="$(tail -1 "$deps_out")"
OUT="${TWINLINK_WEB_OUT:-$PWD/build-web}"  # the page: static files only
BUILD="${OUT}-cmake"                        # the compiler's files
mkdir -p "$BUILD"
emcmake cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTWINLINK_WEB_DEPS="$deps" -DTWINLINK_WEB_OUT="$OUT" \
    >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake --build "$BUILD" -j"$jobs" --target twinlink twinlink_site
echo "built $OUT/ (version $(cat "$OUT/version.txt"))"
