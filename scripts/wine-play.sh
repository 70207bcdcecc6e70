#!/usr/bin/env bash
# wine-play.sh -- play the Windows build under Wine on a virtual X display,
# as a player would: the zip unpacked into a scratch folder, vexmora.exe
# started there, in a Wine prefix of its own (made anew each time).
#
#   scripts/wine-play.sh [zip] [test program]
#
# Defaults: dist/vexmora-windows-x64.zip (scripts/windows.sh makes it) and
# the Linux build's tests/windows_test_wine_playthrough, which does the
# playing and judges the screenshots. First, windows_test_exe_resources (next
# to it) reads what Windows shows of the exe: its icon and version block.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${VEXMORA_WINE_PACKAGES[@]}"

ZIP=${1:-dist/vexmora-windows-x64.zip}
TEST=${2:-build/release/tests/windows_test_wine_playthrough}
RESOURCES_TEST=$(dirname "$TEST")/windows_test_exe_resources
for f in "$ZIP" "$TEST" "$RESOURCES_TEST"; do
  [ -e "$f" ] || { echo "wine-play.sh: $f is missing" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/vexmora-wine-XXXXXX)
export WINEPREFIX=$WORK/prefix
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

ZIP=$(realpath "$ZIP")
(cd "$WORK" && cmake -E tar xf "$ZIP")
export VEXMORA_WINDOWS_GAME=$WORK/vexmora
if ! "$RESOURCES_TEST" --gtest_color=no | tee "$WORK/resources.out" ||
   grep -q '^\[  SKIPPED \]' "$WORK/resources.out"; then
  echo "wine-play.sh: vexmora.exe lacks the game's icon or version block" >&2
  exit 1
fi
# A 64-bit prefix; no Mono or Gecko installer prompts; Wine's own messages
# silenced. The game draws with the layer's default, SDL's software renderer,
# as on Linux: no OpenGL is needed under Wine.

# The prefix is made first (about 15 s, longer on a busy machine), then the
# test runs the game twice. Everything shares one private X server.
set +e
tests/with_display.sh bash -c '
  start=$(date +%s%N)
  wineboot --init >/dev/null 2>&1 && wineserver --wait
  echo "wine-play.sh: Wine prefix made in $(( ($(date +%s%N) - start) / 1000000 )) ms"
  exec "$0" --gtest_color=no' "$TEST" | tee "$WORK/test.out"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$WORK/test.out"; then
  echo "wine-play.sh: the Windows build FAILED under Wine" >&2
  exit 1
fi
echo "wine-play.sh: the Windows build played through under Wine"
