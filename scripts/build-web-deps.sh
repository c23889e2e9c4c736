#!/usr/bin/env bash
# Builds the third-party libraries of the WebAssembly build from Debian source packages:
# SDL2, SDL2_image (+ libpng, zlib), SDL2_ttf (+ freetype), SDL2_mixer (+ libogg, libvorbis),
# SQLite (one amalgamated file) and nlohmann-json's header.
#
# The sources come from `apt-get source` through a private apt configuration under the cache
# (the system's apt sources are never touched). The result is installed into a prefix under
# ${TWINLINK_WEB_CACHE:-~/.cache/twinlink-web}/<key>, where the key names the source versions,
# the emscripten version and the flags, so it is built once per machine. The prefix is printed
# on the last line of output, and linked as <cache>/current.
set -euo pipefail

CACHE_ROOT="${TWINLINK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twinlink-web}"
JOBS="${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
CFLAGS_WEB="-O2"
# The source packages, in build order.
SOURCES=(zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 nlohmann-json3)

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

mkdir -p "$CACHE_ROOT"
APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/archives/partial"

# The private apt configuration: the system's suites, source entries only.
suites="bookworm bookworm-updates"
uri="http://deb.debian.org/debian"
if [ -r /etc/os-release ]; then
    . /etc/os-release
    if [ -n "${VERSION_CODENAME:-}" ]; then suites="$VERSION_CODENAME $VERSION_CODENAME-updates"; fi
fi
cat >"$APT_DIR/sources.list" <<SRC
deb-src $uri ${suites%% *} main
deb-src $uri ${suites##* } main
deb-src http://deb.debian.org/debian-security ${suites%% *}-security main
SRC
APT_OPTS=(-o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)

need_update=1
if [ -n "$(find "$APT_DIR/lists" -maxdepth 1 -name '*Sources*' -mmin -10080 2>/dev/null | head -1)" ]; then
    need_update=0
fi
if [ "$need_update" = 1 ]; then
    echo "== apt-get update (private source lists)"
    apt-get "${APT_OPTS[@]}" update -q >"$APT_DIR/update.log" 2>&1 || { cat "$APT_DIR/update.log"; exit 1; }
fi

src_version() {
    apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

key_text="emcc=$(emcc -dumpversion 2>/dev/null) flags=$CFLAGS_WEB script=$(sha256sum "$0" | cut -c1-12)"
for s in "${SOURCES[@]}"; do
    v="$(src_version "$s")"
    [ -n "$v" ] || { echo "no source package $s" >&2; exit 1; }
    key_text+=" $s=$v"
done
KEY="$(echo "$key_text" | sha256sum | cut -c1-16)"
PREFIX="$CACHE_ROOT/$KEY"

if [ -f "$PREFIX/.complete" ]; then
    ln -sfn "$KEY" "$CACHE_ROOT/current"
    echo "$PREFIX"
    exit 0
fi

echo "== building web libraries into $PREFIX"
echo "$key_text" | tr ' ' '\n'
rm -rf "$PREFIX"
mkdir -p "$PREFIX"/{include,lib,share}
WORK="$CACHE_ROOT/work-$KEY"
rm -rf "$CACHE_ROOT"/work-*
mkdir -p "$WORK"

cmake_build() {  # cmake_build SRC_DIR [cmake options...]
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-wasm" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" "$@" >"$src/cmake.log" 2>&1 ||
        { tail -40 "$src/cmake.log"; exit 1; }
    cmake --build "$src/build-wasm" -j"$JOBS" >"$src/build.log" 2>&1 || { tail -40 "$src/build.log"; exit 1; }
    cmake --install "$src/build-wasm" >"$src/install.log" 2>&1 || { tail -40 "$src/install.log"; exit 1; }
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
    [ "$ok" = 1 ] || { cat "$WORK/$s.fetch.log"; exit 1; }
done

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
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DPNG_LIBRARY="$PREFIX/lib/libpng16.a"

d="$(srcdir 'libsdl2-ttf-*')"
cmake_build "$d" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
    -Dfreetype_DIR="$PREFIX/lib/cmake/freetype"

d="$(srcdir 'libsdl2-mixer-*')"
cmake_build "$d" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DOgg_DIR="$PREFIX/lib/cmake/Ogg" -DVorbis_DIR="$PREFIX/lib/cmake/Vorbis"

# SQLite: the Debian source ships the split sources; the amalgamation is made natively (needs tcl).
d="$(srcdir 'sqlite3-*')"
(cd "$d" && mkdir -p amalg && cd amalg && ../configure >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -40 "$d/amalg/make.log" "$d/amalg/configure.log" 2>/dev/null; exit 1; }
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
