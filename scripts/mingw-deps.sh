#!/usr/bin/env bash
# mingw-deps.sh -- build the Windows (x86_64, MinGW-w64) copies of SDL2, ENet,
# libxmp and curl from Debian's own source packages, the same upstream
# versions the Linux build links, into a cache outside the repository.
#
#   scripts/mingw-deps.sh            prints the prefix when it is ready
#
# The prefix is built once: a second run finds its stamp and returns at once.
# Sources come from scripts/debian-sources.sh, as the browser build's do.
# Logs stay in <prefix>/logs/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

SDL2_VERSION=2.26.5
ENET_VERSION=1.3.17
XMP_VERSION=4.5.0
CURL_VERSION=7.88.1
ENET_FALLBACK_SUITE=trixie
ENET_FALLBACK_VERSION=1.3.18
VERSIONS="sdl2-$SDL2_VERSION-enet-$ENET_VERSION-xmp-$XMP_VERSION-curl-$CURL_VERSION"
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
JOBS=${JOBS:-$(nproc)}

# Sources come from Debian, fetched by the routine both library builds share.
. "$ROOT/scripts/debian-sources.sh"
library_cache mingw "$VERSIONS"   # ends here when the prefix is already built

echo "mingw-deps: fetching Debian sources (log: $LOGS/apt.log)" >&2
debian_sources_setup "$WORK" "$CACHE/apt-mingw" "$LOGS/apt.log"
fetch_sources libsdl2 libxmp curl || { tail -20 "$LOGS/apt.log" >&2; exit 1; }
# The archive's mirror may have lost an old upstream tarball (it has for
# ENet 1.3.17): then the next release's source of the same package is used,
# and the build says so. Its wire protocol is ENet's unchanged one.
if ! fetch_sources "enet=$ENET_VERSION*"; then
  echo "mingw-deps: enet $ENET_VERSION cannot be fetched; using $ENET_FALLBACK_SUITE's enet" >&2
  debian_sources_add_suite "$ENET_FALLBACK_SUITE"
  ENET_VERSION=$ENET_FALLBACK_VERSION
  # With only the upstream tarball on the mirror (no .dsc), it is unpacked
  # as it stands, without Debian's packaging.
  if ! fetch_sources "enet/$ENET_FALLBACK_SUITE"; then
    tarball=$(ls "$WORK"/enet_"$ENET_VERSION"*.orig.tar.* 2>/dev/null | head -1)
    [ -n "$tarball" ] || { tail -20 "$LOGS/apt.log" >&2; exit 1; }
    echo "mingw-deps: unpacking $(basename "$tarball") without Debian's changes" >&2
    mkdir -p "$WORK/enet-$ENET_VERSION" &&
      tar -xf "$tarball" -C "$WORK/enet-$ENET_VERSION" --strip-components=1
  fi
fi

cmake_build() {  # cmake_build <name> <source dir> [cmake args...]
  local name=$1 src=$2
  shift 2
  echo "mingw-deps: building $name (log: $LOGS/$name.log)" >&2
  {
    cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DVEXMORA_MINGW_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
    cmake --build "$WORK/build-$name" -j"$JOBS"
    cmake --install "$WORK/build-$name"
  } > "$LOGS/$name.log" 2>&1 || { tail -30 "$LOGS/$name.log" >&2; exit 1; }
}

# SDL2: a DLL, as SDL's licence and every Windows game ship it.
cmake_build sdl2 "$(source_tree libsdl2 "$SDL2_VERSION")" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF

# libxmp: a DLL. Version 4.5 has no CMake project yet; its configure script
# knows MinGW.
XMP_SRC=$(source_tree libxmp "$XMP_VERSION")
echo "mingw-deps: building libxmp (log: $LOGS/libxmp.log)" >&2
(
  cd "$XMP_SRC"
  ./configure --host=x86_64-w64-mingw32 --prefix="$PREFIX" --disable-static \
    CC=x86_64-w64-mingw32-gcc-posix LDFLAGS="-static-libgcc"
  make -j"$JOBS"
  make install
) > "$LOGS/libxmp.log" 2>&1 || { tail -30 "$LOGS/libxmp.log" >&2; exit 1; }

# curl: HTTP (and HTTPS through Windows' own Schannel) only, no other library.
cmake_build curl "$(source_tree curl "$CURL_VERSION")" \
  -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
  -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
  -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DENABLE_MANUAL=OFF -DCURL_DISABLE_LDAP=ON

# ENet: its CMake project makes a static library and installs nothing, so
# the library, headers and a pkg-config file are put in place here.
ENET_SRC=$(source_tree enet "$ENET_VERSION")
echo "mingw-deps: building enet (log: $LOGS/enet.log)" >&2
{
  cmake -S "$ENET_SRC" -B "$WORK/build-enet" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DVEXMORA_MINGW_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$WORK/build-enet" -j"$JOBS"
  mkdir -p "$PREFIX/include/enet" "$PREFIX/lib/pkgconfig"
  cp "$ENET_SRC"/include/enet/*.h "$PREFIX/include/enet/"
  cp "$WORK/build-enet/libenet.a" "$PREFIX/lib/"
  cat > "$PREFIX/lib/pkgconfig/libenet.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libenet
Description: Low-latency UDP networking library supporting optional reliability
Version: $ENET_VERSION
Cflags: -I\${includedir}
Libs: -L\${libdir} -lenet -lws2_32 -lwinmm
PC
} > "$LOGS/enet.log" 2>&1 || { tail -30 "$LOGS/enet.log" >&2; exit 1; }

# stb and nlohmann-json are headers: Debian's own, as the Linux build uses them.
mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
cp -R /usr/include/stb "$PREFIX/include/"
cp -R /usr/include/nlohmann "$PREFIX/include/"
cp -R /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"

echo "SDL2 $SDL2_VERSION, ENet $ENET_VERSION, libxmp $XMP_VERSION, curl $CURL_VERSION" > "$PREFIX/VERSIONS"
touch "$PREFIX/.complete"
echo "$PREFIX"
