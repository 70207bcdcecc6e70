#!/usr/bin/env bash
# run.sh -- install what is missing, build Release, and start Vexmora from the
# repository root (where data/ is).
#
# It plays from the tree of the `deb` preset (build/deb: the game alone, no
# tests), never from build/release: the test trees stay as ./test.sh
# configures them, and the package test reuses this build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ensure_packages "${VEXMORA_BUILD_PACKAGES[@]}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set)." >&2
  echo "To play on a virtual display instead, run:  xvfb-run ./run.sh" >&2
  exit 1
fi

cmake --preset deb >/dev/null
cmake --build --preset deb -j"$(nproc)" --target vexmora
exec ./build/deb/src/vexmora
