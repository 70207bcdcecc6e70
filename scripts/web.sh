#!/usr/bin/env bash
# web.sh -- build Vexmora for the browser (WebAssembly) on Debian, with
# Debian's emscripten, into a folder any static web host can serve:
# dist/vexmora-web/ (index.html, vexmora.<hash>.js, vexmora.<hash>.wasm,
# and data/ in the parts the page fetches while the game runs:
# vexmora-boot.<hash>.data, vexmora-music.<hash>.data) and the same as
# dist/vexmora-web.zip, index.html at its root. Installs what is missing first; the browser builds of SDL2 and
# libxmp are made once (scripts/web-deps.sh) and kept in ~/.cache/vexmora.
#
# Every file but index.html is named after its content, so a host may let
# browsers keep them for good, and an update never meets yesterday's files.
#
#   scripts/web.sh                  build the folder and the zip
#   scripts/web.sh --serve [port]   build, then serve the folder on 127.0.0.1
#   scripts/web.sh --stage <build> <folder>
#                                   only name and copy a build's files (the
#                                   browser tests make a second version so)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# stage <build folder> <site folder>: the build's files, each renamed
# name.<hash>.ext (16 hex digits of its SHA-256), and the page with those
# names and their sizes in bytes written in (a server that compresses sends
# no size of the file itself, and the page shows its download), with the
# table of the data parts' files (vexmora-parts.json).
stage() {
  local from=$1 to=$2 file hash named parts files=""
  rm -rf "$to"
  mkdir -p "$to"
  cp "$from/vexmora.html" "$to/index.html"
  parts=$(grep -o '"file": "[^"]*"' "$from/vexmora-parts.json" | cut -d'"' -f4)
  for file in vexmora.js vexmora.wasm $parts; do
    hash=$(sha256sum "$from/$file" | cut -c1-16)
    named="${file%.*}.$hash.${file##*.}"
    cp "$from/$file" "$to/$named"
    files="$files${files:+, }\"$file\": { \"url\": \"$named\", \"bytes\": $(wc -c <"$from/$file") }"
    sed -i "s|src=\"$file\"|src=\"$named\"|" "$to/index.html"
  done
  sed -i "s|/\*vexmora-files\*/{}/\*vexmora-files\*/|{ $files }|" "$to/index.html"
  # The table is one line of JSON; sed's replacement gives & and \ a meaning.
  sed -i "s|/\*vexmora-parts\*/\[\]/\*vexmora-parts\*/|$(sed 's/[&\\|]/\\&/g' "$from/vexmora-parts.json")|" \
    "$to/index.html"
}

# app_files <site folder>: what makes a staged folder a web app a phone can
# keep, once stage() has named the game's files. The Home Screen icons
# (web/icons, drawn by tools/gen_web_icons.py) and the manifest
# (web/manifest.webmanifest) are named by content like the rest, with those
# names written into the manifest and the page; then the service worker,
# sw.js (a fixed name: the browser asks for it again at each visit), gets
# the list of every file of the folder, whatever stage() put there, and a
# version made of their hashes and the page's.
app_files() {
  local to=$1 file name hash named manifest list version
  manifest=$(mktemp)
  cp web/manifest.webmanifest "$manifest"
  for file in web/icons/*.png; do
    name=$(basename "$file")
    hash=$(sha256sum "$file" | cut -c1-16)
    named="${name%.*}.$hash.${name##*.}"
    cp "$file" "$to/$named"
    sed -i "s|\"$name\"|\"$named\"|g" "$manifest" "$to/index.html"
  done
  hash=$(sha256sum "$manifest" | cut -c1-16)
  named="vexmora.$hash.webmanifest"
  cp "$manifest" "$to/$named"
  rm -f "$manifest"
  sed -i "s|\"vexmora.webmanifest\"|\"$named\"|" "$to/index.html"
  # Every file but the page (kept as ./) and the worker itself.
  list=$(cd "$to" && find . -type f ! -path ./sw.js ! -path ./index.html | sed 's|^\./||' | LC_ALL=C sort)
  version=$(cd "$to" && { echo "$list"; echo index.html; } | xargs sha256sum | sha256sum | cut -c1-16)
  list=$(echo "$list" | sed 's|.*|"&"|' | paste -sd, | sed 's|,|, |g')
  sed -e "s|/\*vexmora-version\*/|$version|" \
      -e "s|/\*vexmora-cache-files\*/\[\]/\*vexmora-cache-files\*/|[$list]|" web/sw.js > "$to/sw.js"
}

SERVE=0
PORT=8000
case "${1:-}" in
  "") ;;
  --serve)
    SERVE=1
    PORT=${2:-$PORT}
    ;;
  --stage)
    [ $# = 3 ] || { echo "usage: scripts/web.sh --stage <build folder> <site folder>" >&2; exit 2; }
    stage "$2" "$3"
    app_files "$3"
    exit 0
    ;;
  *)
    echo "usage: scripts/web.sh [--serve [port] | --stage <build folder> <site folder>]" >&2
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
cmake --build --preset web -j"$(nproc)"

OUT=build/web/src
STAGE=dist/vexmora-web
ZIP=dist/vexmora-web.zip
stage "$OUT" "$STAGE"
app_files "$STAGE"
# Game hosts look for index.html at the top of the zip.
rm -f "$ZIP"
(cd "$STAGE" && cmake -E tar cf "../${ZIP#dist/}" --format=zip -- *)
echo "=== web: $STAGE ($(du -sk "$STAGE" | cut -f1) KiB) and $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"

if [ "$SERVE" = 1 ]; then
  exec node scripts/web-serve.js "$STAGE" "$PORT"
fi
