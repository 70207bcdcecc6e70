#!/usr/bin/env bash
# web-deps.sh -- build the browser (wasm32, emscripten) copies of SDL2 and
# libxmp from Debian's own source packages, the same upstream versions the
# Linux build links, into a cache outside the repository.
#
#   scripts/web-deps.sh              prints the prefix when it is ready
#
# Both are static libraries. The prefix is built once: a second run finds its
# stamp and returns at once. Sources come from scripts/debian-sources.sh, the
# routine the Windows build uses. Logs stay in <prefix>/logs/.
# emscripten's own ports are never used: they download from the internet.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

SDL2_VERSION=2.26.5
XMP_VERSION=4.5.0
VERSIONS="sdl2-$SDL2_VERSION-xmp-$XMP_VERSION"
JOBS=${JOBS:-$(nproc)}
# Debian's emcc finds its JavaScript helpers here when `node` is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# It runs on Debian's python3, whatever python3 comes first on PATH.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# Sources come from Debian, fetched by the routine both library builds share.
. "$ROOT/scripts/debian-sources.sh"
library_cache web "$VERSIONS"   # ends here when the prefix is already built

echo "web-deps: fetching Debian sources (log: $LOGS/apt.log)" >&2
debian_sources_setup "$WORK" "$CACHE/apt-web" "$LOGS/apt.log"
fetch_sources libsdl2 libxmp || { tail -20 "$LOGS/apt.log" >&2; exit 1; }

# SDL2 and libxmp build side by side: most of the time goes to configure
# checks, each a run of emcc that waits on node, not to compiling.
SDL_SRC=$(source_tree libsdl2 "$SDL2_VERSION")
XMP_SRC=$(source_tree libxmp "$XMP_VERSION")

# SDL2: static, no threads (the page has one), no test library. Its
# configure checks only compile: a link with emcc costs seconds of node
# each, and the libc they look for is emscripten's, all of it linkable.
build_sdl2() {
  echo "web-deps: building sdl2 (log: $LOGS/sdl2.log)" >&2
  {
    emcmake cmake -S "$SDL_SRC" -B "$WORK/build-sdl2" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    cmake --build "$WORK/build-sdl2" -j"$JOBS"
    cmake --install "$WORK/build-sdl2"
  } > "$LOGS/sdl2.log" 2>&1 || { tail -30 "$LOGS/sdl2.log" >&2; return 1; }
}

# libxmp: static. --host keeps configure from running its test program under
# node, which cannot load this emscripten's wasm from a file path.
build_libxmp() {
  echo "web-deps: building libxmp (log: $LOGS/libxmp.log)" >&2
  (
    cd "$XMP_SRC"
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
      --disable-shared --enable-static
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

echo "SDL2 $SDL2_VERSION, libxmp $XMP_VERSION (wasm32, static)" > "$PREFIX/VERSIONS"
touch "$PREFIX/.complete"
echo "$PREFIX"
