#!/usr/bin/env bash
# run.sh -- install what is missing, build Release, and start Vexmora from the
# repository root (where data/ is).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ensure_packages "${VEXMORA_BUILD_PACKAGES[@]}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set)." >&2
  echo "To play on a virtual display instead, run:  xvfb-run ./run.sh" >&2
  exit 1
fi

cmake --preset release -DVEXMORA_BUILD_TESTS=OFF -DVEXMORA_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j"$(nproc)" --target vexmora
exec ./build/release/src/vexmora
