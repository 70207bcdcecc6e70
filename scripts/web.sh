#!/usr/bin/env bash
# web.sh -- build Vexmora for the browser (WebAssembly) on Debian, with
# Debian's emscripten, into a folder any static web host can serve:
# dist/vexmora-web/ (index.html, vexmora.js, vexmora.wasm, vexmora.data:
# the preloaded data/) and the same as dist/vexmora-web.zip. Installs what is
# missing first; the browser builds of SDL2 and libxmp are made once
# (scripts/web-deps.sh) and kept in ~/.cache/vexmora.
#
#   scripts/web.sh                  build the folder and the zip
#   scripts/web.sh --serve [port]   build, then serve the folder on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

SERVE=0
PORT=8000
case "${1:-}" in
  "") ;;
  --serve)
    SERVE=1
    PORT=${2:-$PORT}
    ;;
  *)
    echo "usage: scripts/web.sh [--serve [port]]" >&2
    exit 2
    ;;
esac

ensure_packages "${VEXMORA_WEB_PACKAGES[@]}"
# Debian's emcc finds its JavaScript helpers here when `node` is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# and runs on Debian's python3, whatever python3 comes first on PATH.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

VEXMORA_WEB_PREFIX=$(scripts/web-deps.sh)
export VEXMORA_WEB_PREFIX

echo "=== web: configure and build"
cmake --preset web >/dev/null
# The data package is made at link time: a changed data/ file must relink.
if [ -n "$(find data -newer build/web/src/vexmora.data 2>/dev/null | head -1)" ]; then
  rm -f build/web/src/vexmora.html
fi
cmake --build --preset web -j"$(nproc)"

OUT=build/web/src
STAGE=dist/vexmora-web
ZIP=dist/vexmora-web.zip
rm -rf "$STAGE"
mkdir -p "$STAGE"
cp "$OUT/vexmora.html" "$STAGE/index.html"
cp "$OUT/vexmora.js" "$OUT/vexmora.wasm" "$OUT/vexmora.data" "$STAGE/"
rm -f "$ZIP"
(cd dist && cmake -E tar cf "../$ZIP" --format=zip vexmora-web)
echo "=== web: $STAGE ($(du -sk "$STAGE" | cut -f1) KiB) and $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"

if [ "$SERVE" = 1 ]; then
  exec node scripts/web-serve.js "$STAGE" "$PORT"
fi
