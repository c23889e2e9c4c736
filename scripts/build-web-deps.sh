#!/usr/bin/env bash
# Builds the third-party libraries of the WebAssembly build from Debian source packages:
# SDL2, SDL2_image (+ libpng, zlib, libwebp), SDL2_ttf (+ freetype), SDL2_mixer (+ libogg,
# libvorbis), SQLite (one amalgamated file) and nlohmann-json's header.
#
# The sources come from `apt-get source` through a private apt configuration under the cache
# (the system's apt sources are never touched), from deb.debian.org or the mirror named by
# $TWINLINK_WEB_APT_MIRROR. The result is installed into a prefix under $TWINLINK_WEB_CACHE, else $XDG_CACHE_HOME/twinlink-web (when it is an absolute path), else
# ~/.cache/twinlink-web: <cache>/<key>, where the key names the source versions, the emscripten
# version and the flags, so it is built once per machine. Each step is announced as it starts;
# a failing step prints the end of its log. The prefix is printed on the last line of output,
# and linked as <cache>/current.
set -euo pipefail

cache_home="$HOME/.cache"
case "${XDG_CACHE_HOME:-}" in /*) cache_home="$XDG_CACHE_HOME" ;; esac
CACHE_ROOT="${TWINLINK_WEB_CACHE:-$cache_home/twinlink-web}"
JOBS="${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
CFLAGS_WEB="-O2"
# The source packages, in build order.
SOURCES=(zlib libpng1.6 libwebp freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 nlohmann-json3)

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

mkdir -p "$CACHE_ROOT"
# One build at a time per cache: a second run (another clone) waits, then finds the prefix made.
exec 9>"$CACHE_ROOT/.lock"
if ! flock -n 9; then
    echo "== waiting for another build of the web libraries in $CACHE_ROOT"
    flock 9
fi
APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/archives/partial"

# The private apt configuration: the system's suites, source entries only.
suites="bookworm bookworm-updates"
mirror="${TWINLINK_WEB_APT_MIRROR:-http://deb.debian.org}"  # serves debian/ and debian-security/
uri="$mirror/debian"
if [ -r /etc/os-release ]; then
    . /etc/os-release
    if [ -n "${VERSION_CODENAME:-}" ]; then suites="$VERSION_CODENAME $VERSION_CODENAME-updates"; fi
fi
sources="deb-src $uri ${suites%% *} main
deb-src $uri ${suites##* } main
deb-src $mirror/debian-security ${suites%% *}-security main"
need_update=1
if [ "$(cat "$APT_DIR/sources.list" 2>/dev/null)" = "$sources" ] &&
    [ -n "$(find "$APT_DIR/lists" -maxdepth 1 -name '*Sources*' -mmin -10080 2>/dev/null | head -1)" ]; then
    need_update=0  # the same sources, fetched within the week
fi
echo "$sources" >"$APT_DIR/sources.list"
APT_OPTS=(-o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)

if [ "$need_update" = 1 ]; then
    echo "== apt-get update (private source lists)"
    apt-get "${APT_OPTS[@]}" update -q >"$APT_DIR/update.log" 2>&1 ||
        { echo "apt-get update of the private source lists failed:" >&2; cat "$APT_DIR/update.log" >&2; exit 1; }
    # apt-get update ends well even when no list could be fetched (no connection, a proxy).
    if [ -z "$(find "$APT_DIR/lists" -maxdepth 1 -name '*Sources*' | head -1)" ]; then
        echo "apt-get update fetched no source list from $uri:" >&2
        cat "$APT_DIR/update.log" >&2
        exit 1
    fi
fi

src_version() {
    local listed
    listed="$(apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>&1)" ||
        { echo "apt-cache showsrc $1 failed:" >&2; echo "$listed" | tail -20 >&2; return 1; }
    echo "$listed" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

key_text="emcc=$(emcc -dumpversion 2>/dev/null) flags=$CFLAGS_WEB script=$(sha256sum "$0" | cut -c1-12)"
for s in "${SOURCES[@]}"; do
    v="$(src_version "$s")" || exit 1
    [ -n "$v" ] || { echo "no source package $s in $APT_DIR/sources.list" >&2; exit 1; }
    key_text+=" $s=$v"
done
KEY="$(echo "$key_text" | sha256sum | cut -c1-16)"
PREFIX="$CACHE_ROOT/$KEY"

if [ -f "$PREFIX/.complete" ]; then
    ln -sfn "$KEY" "$CACHE_ROOT/current"
    echo "$PREFIX"
    exit 0
fi

echo "== building the web libraries into $PREFIX (once per machine, about 8 minutes)"
echo "$key_text" | tr ' ' '\n'
rm -rf "$PREFIX"
mkdir -p "$PREFIX"/{include,lib,share}
WORK="$CACHE_ROOT/work-$KEY"
rm -rf "$CACHE_ROOT"/work-*
mkdir -p "$WORK"

cmake_build() {  # cmake_build SRC_DIR [cmake options...]
    local src="$1"
    shift
    echo "== building $(basename "$src") (logs in $src/*.log)"
    emcmake cmake -S "$src" -B "$src/build-wasm" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" "$@" >"$src/cmake.log" 2>&1 ||
        { tail -40 "$src/cmake.log" >&2; exit 1; }
    cmake --build "$src/build-wasm" -j"$JOBS" >"$src/build.log" 2>&1 || { tail -40 "$src/build.log" >&2; exit 1; }
    cmake --install "$src/build-wasm" >"$src/install.log" 2>&1 || { tail -40 "$src/install.log" >&2; exit 1; }
}

srcdir() { find "$WORK" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }

# A mirror may lack the newest version's files (a security suite without sources): the next
# older version listed is taken then, and the version taken is written to VERSIONS.
fetched=""
for s in "${SOURCES[@]}"; do
    ok=0
    for v in $(apt-cache "${APT_OPTS[@]}" showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -Vru); do
        if (cd "$WORK" && apt-get "${APT_OPTS[@]}" source -q "$s=$v" >"$WORK/$s.fetch.log" 2>&1); then
            echo "== fetched $s $v"
            fetched+=" $s=$v"
            ok=1
            break
        fi
    done
    [ "$ok" = 1 ] || { echo "cannot fetch the source package $s:" >&2; cat "$WORK/$s.fetch.log" >&2; exit 1; }
done

echo "== building zlib"
# zlib: the Debian source drops the files its CMake build lists for Windows; its few files are
# compiled directly.
d="$(srcdir 'zlib-*')"
mkdir -p "$WORK/zlib-obj"
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc $CFLAGS_WEB -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$d/$f.c" -o "$WORK/zlib-obj/$f.o"
done
emar rcs "$PREFIX/lib/libz.a" "$WORK"/zlib-obj/*.o
cp "$d/zlib.h" "$d/zconf.h" "$PREFIX/include/"

d="$(srcdir 'libpng1.6-*')"
cmake_build "$d" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DSKIP_INSTALL_PROGRAMS=ON

# libwebp: the decoder only (SDL_image reads WebP pictures); no threads in this build.
d="$(srcdir 'libwebp-*')"
cmake_build "$d" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF

d="$(srcdir 'freetype-*')"
cmake_build "$d" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"

d="$(srcdir 'libogg-*')"
# Its type-size probes read the compiled probe, which an emscripten link does not keep: the sizes
# of wasm32 are given.
sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
cmake_build "$d" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"

d="$(srcdir 'libvorbis-*')"
cmake_build "$d" -DOGG_INCLUDE_DIR="$PREFIX/include" -DOGG_LIBRARY="$PREFIX/lib/libogg.a"

d="$(srcdir 'libsdl2-[0-9]*')"
cmake_build "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

d="$(srcdir 'libsdl2-image-*')"
cmake_build "$d" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" \
    -Dwebp_INCLUDE_PATH="$PREFIX/include" -Dwebp_LIBRARY="$PREFIX/lib/libwebp.a"

d="$(srcdir 'libsdl2-ttf-*')"
cmake_build "$d" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
    -Dfreetype_DIR="$PREFIX/lib/cmake/freetype"

d="$(srcdir 'libsdl2-mixer-*')"
cmake_build "$d" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DOgg_DIR="$PREFIX/lib/cmake/Ogg" -DVorbis_DIR="$PREFIX/lib/cmake/Vorbis"

echo "== building sqlite3"
# SQLite: the Debian source ships the split sources; the amalgamation is made natively (needs tcl).
d="$(srcdir 'sqlite3-*')"
(cd "$d" && mkdir -p amalg && cd amalg && ../configure >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -40 "$d/amalg/make.log" "$d/amalg/configure.log" >&2; exit 1; }
emcc $CFLAGS_WEB -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$d/amalg/sqlite3.c" -o "$WORK/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3.o"
cp "$d/amalg/sqlite3.h" "$d/amalg/sqlite3ext.h" "$PREFIX/include/"

# nlohmann-json: header only.
d="$(srcdir 'nlohmann-json3-*')"
mkdir -p "$PREFIX/include/nlohmann"
cp -r "$d/single_include/nlohmann/." "$PREFIX/include/nlohmann/"

echo "$key_text fetched:$fetched" | tr ' ' '\n' >"$PREFIX/VERSIONS"
touch "$PREFIX/.complete"
ln -sfn "$KEY" "$CACHE_ROOT/current"
rm -rf "$WORK"
echo "$PREFIX"
