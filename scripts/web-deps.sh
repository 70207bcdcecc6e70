#!/usr/bin/env bash
# web-deps.sh -- build the browser (wasm32, emscripten) copies of SDL2 and
# libxmp from Debian's own source packages, the same upstream versions the
# Linux build links, into a cache outside the repository.
#
#   scripts/web-deps.sh              prints the prefix when it is ready
#
# Both are static libraries, built with only what the layer uses (the
# options below say what is left out and why). The prefix is built once: a
# second run finds its stamp and returns at once. Its name carries the
# versions and a short hash of the build options and patches, so a change
# to either builds a new prefix beside the old one. Sources come from
# scripts/debian-sources.sh, the routine the Windows build uses. Logs stay
# in <prefix>/logs/. emscripten's own ports are never used: they download
# from the internet.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

SDL2_VERSION=2.26.5
XMP_VERSION=4.5.0
JOBS=${JOBS:-$(nproc)}
# Debian's emcc finds its JavaScript helpers here when `node` is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# It runs on Debian's python3, whatever python3 comes first on PATH.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# SDL2: static, no threads (the page has one), no test library, and no GL ES
# renderer: the layer draws with SDL's software renderer into the canvas.
SDL2_OPTIONS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_OPENGLES=OFF)
# SDL's optional pixel code (src/SDL_internal.h) the layer never reaches:
# its textures and render targets are ARGB8888 and the canvas is XBGR8888,
# so palette sources (BLIT_0, BLIT_1), RGB565 tables, colour-key RLE (SDL
# encodes only textures without alpha) and YUV stay out. Kept: BLIT_N and
# BLIT_A (the plain and blended copies between those formats, the hot ones
# in play) and BLIT_AUTO (tinted, faded and scaled copies), whose fallback,
# SDL's per-pixel slow blit, would cost frames. SDL_LEAN_AND_MEAN would also
# drop the software renderer itself. Of BLIT_AUTO only the copies from
# ARGB8888 stay (a patch: SDL has no switch for them one by one).
SDL2_DEFINES="-DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0"
SDL2_DEFINES+=" -DSDL_BLIT_AUTO_ARGB8888_ONLY"
# libxmp: static, the XM loader alone (a patch: configure has no switch for
# loaders) and no ProWizard; its depacker stays, which is where XM with Ogg
# Vorbis samples is decoded (the layer's music test plays one).
XMP_OPTIONS=(--disable-shared --enable-static --disable-prowizard)
XMP_DEFINES="-DLIBXMP_XM_ONLY"
# Each patch says why no option exists.
PATCHES=$ROOT/scripts/web-deps
SDL2_PATCHES=("$PATCHES/sdl2-blit-auto-argb8888.patch")
XMP_PATCHES=("$PATCHES/libxmp-xm-only.patch")

# The cache's name: versions, then 8 hex digits of SHA-256 over the options
# and the patches.
BUILD_HASH=$( { printf '%s\n' "${SDL2_OPTIONS[@]}" "$SDL2_DEFINES" "${XMP_OPTIONS[@]}" "$XMP_DEFINES"
                cat "${SDL2_PATCHES[@]}" "${XMP_PATCHES[@]}"; } | sha256sum | cut -c1-8)
VERSIONS="sdl2-$SDL2_VERSION-xmp-$XMP_VERSION-$BUILD_HASH"

# Sources come from Debian, fetched by the routine both library builds share.
. "$ROOT/scripts/debian-sources.sh"
library_cache web "$VERSIONS"   # ends here when the prefix is already built

# A tree left by a stopped run may be patched already: unpack afresh.
find "$WORK" -mindepth 1 -maxdepth 1 -type d \( -name 'libsdl2-*' -o -name 'libxmp-*' \) -exec rm -rf {} +
echo "web-deps: fetching Debian sources (log: $LOGS/apt.log)" >&2
debian_sources_setup "$WORK" "$CACHE/apt-web" "$LOGS/apt.log"
fetch_sources libsdl2 libxmp || { tail -20 "$LOGS/apt.log" >&2; exit 1; }

# SDL2 and libxmp build side by side: most of the time goes to configure
# checks, each a run of emcc that waits on node, not to compiling.
SDL_SRC=$(source_tree libsdl2 "$SDL2_VERSION")
XMP_SRC=$(source_tree libxmp "$XMP_VERSION")

# SDL2's configure checks only compile: a link with emcc costs seconds of
# node each, and the libc they look for is emscripten's, all of it linkable.
build_sdl2() {
  echo "web-deps: building sdl2 (log: $LOGS/sdl2.log)" >&2
  {
    for patch in "${SDL2_PATCHES[@]}"; do patch -d "$SDL_SRC" -p1 < "$patch"; done
    emcmake cmake -S "$SDL_SRC" -B "$WORK/build-sdl2" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
      -DCMAKE_C_FLAGS="$SDL2_DEFINES" "${SDL2_OPTIONS[@]}"
    cmake --build "$WORK/build-sdl2" -j"$JOBS"
    cmake --install "$WORK/build-sdl2"
  } > "$LOGS/sdl2.log" 2>&1 || { tail -30 "$LOGS/sdl2.log" >&2; return 1; }
}

# libxmp: --host keeps configure from running its test program under node,
# which cannot load this emscripten's wasm from a file path.
build_libxmp() {
  echo "web-deps: building libxmp (log: $LOGS/libxmp.log)" >&2
  (
    cd "$XMP_SRC"
    for patch in "${XMP_PATCHES[@]}"; do patch -p1 < "$patch"; done
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
      "${XMP_OPTIONS[@]}" CFLAGS="-O2 $XMP_DEFINES"
    emmake make -j"$JOBS"
    emmake make install
  ) > "$LOGS/libxmp.log" 2>&1 || { tail -30 "$LOGS/libxmp.log" >&2; return 1; }
}

build_sdl2 &
sdl_job=$!
build_libxmp &
xmp_job=$!
failed=0
wait "$sdl_job" || failed=1
wait "$xmp_job" || failed=1
[ "$failed" = 0 ] || exit 1
# SDL's pkg-config file asks for -liconv; emscripten's libc has iconv itself
# and no such library.
sed -i 's/ -liconv//g' "$PREFIX/lib/pkgconfig/sdl2.pc"

# stb and nlohmann-json are headers: Debian's own, as the Linux build uses them.
mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
cp -R /usr/include/stb "$PREFIX/include/"
cp -R /usr/include/nlohmann "$PREFIX/include/"
cp -R /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"

{
  echo "SDL2 $SDL2_VERSION, libxmp $XMP_VERSION (wasm32, static), build $BUILD_HASH"
  echo "SDL2: ${SDL2_OPTIONS[*]} $SDL2_DEFINES, patched: ${SDL2_PATCHES[*]##*/}"
  echo "libxmp: ${XMP_OPTIONS[*]} $XMP_DEFINES, patched: ${XMP_PATCHES[*]##*/}"
} > "$PREFIX/VERSIONS"
touch "$PREFIX/.complete"
echo "$PREFIX"
