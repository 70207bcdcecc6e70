#!/usr/bin/env bash
# test.sh -- install what is missing, build, and run every test under a
# virtual X display; build the Windows zip and play it under Wine; then the
# tests again with AddressSanitizer + UBSan (LeakSanitizer included) and a
# whole scripted game under LeakSanitizer; then the threaded tests once more
# under ThreadSanitizer (CMakePresets.json says which); then the fuzzers.
#
#   ./test.sh          # everything CI runs
#   ./test.sh quick    # the Release build and its tests only: the loop while working
set -euo pipefail
cd "$(dirname "$0")"

# Every stage must run: a stage script that went missing or lost its run bit
# fails the suite here, before the long builds, rather than being skipped.
STAGES=(scripts/deps.sh scripts/leakcheck.sh scripts/fuzz.sh scripts/mingw-deps.sh scripts/windows.sh
        scripts/wine-play.sh scripts/debian-sources.sh scripts/web-deps.sh scripts/web.sh scripts/web-play.sh)
for stage in "${STAGES[@]}"; do
  if [ ! -f "$stage" ] || [ ! -x "$stage" ]; then
    echo "=== FAILED: $stage is missing or not executable (git update-index --chmod=+x $stage)" >&2
    exit 1
  fi
done
# VEXMORA_CHECK_STAGES_ONLY=1: only the check above (tests/scripts tries it).
[ "${VEXMORA_CHECK_STAGES_ONLY:-}" != 1 ] || exit 0

case "${1:-}" in
  "") QUICK=0 ;;
  quick) QUICK=1 ;;
  *)
    echo "usage: ./test.sh [quick]" >&2
    exit 2
    ;;
esac

source scripts/deps.sh

packages=("${VEXMORA_BUILD_PACKAGES[@]}" "${VEXMORA_TEST_PACKAGES[@]}")
[ "$QUICK" = 1 ] || packages+=("${VEXMORA_WINDOWS_PACKAGES[@]}" "${VEXMORA_WINE_PACKAGES[@]}")
ensure_packages "${packages[@]}"

# First and cheap: data/ against the manifest in src/resources/AssetPaths.h,
# so a file renamed in one and not the other stops the run here.
echo "=== data: every file of data/ in the manifest, and only those"
python3 tools/check_assets.py --manifest

JOBS=$(nproc)
# No sound card on CI machines: SDL mixes into its dummy driver.
export SDL_AUDIODRIVER=dummy

run_suite() {  # run_suite <preset> [ctest args...]
  local preset=$1
  shift
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$JOBS"
  echo "=== $preset: test"
  # Each test program starts its own Xvfb (tests/with_display.sh).
  ctest --preset "$preset" -j"$JOBS" --timeout 300 "$@"
}

run_suite release
if [ "$QUICK" = 1 ]; then
  echo "=== quick: Release tests passed (./test.sh runs the Windows, sanitizer and fuzz stages too)"
  exit 0
fi

# Windows: the cross build, its zip, and a playthrough of it under Wine.
# The first run also builds the Windows libraries (cached in ~/.cache/vexmora).
windows_stage() {
  local start=$SECONDS
  echo "=== windows: build the zip and play it under Wine"
  if ! scripts/windows.sh || ! scripts/wine-play.sh; then
    echo "=== windows: FAILED (the Windows build or its run under Wine)" >&2
    return 1
  fi
  echo "=== windows: passed in $((SECONDS - start)) s"
}
windows_stage
# The browser: the WebAssembly build, played in Chromium. The first run also
# builds the browser libraries (cached in ~/.cache/vexmora).
web_stage() {
  local start=$SECONDS
  echo "=== web: build the browser folder and play it in Chromium"
  if ! scripts/web-play.sh; then
    echo "=== web: FAILED (the browser build or its run in Chromium)" >&2
    return 1
  fi
  echo "=== web: passed in $((SECONDS - start)) s"
}
web_stage
# Leak checking runs inside the ASan build (LeakSanitizer). The suppressions
# name system libraries only (D-Bus, Mesa), never our own code.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp run_suite asan
echo "=== asan: one whole game under LeakSanitizer"
VEXMORA_ASAN_BINARY=build/asan/src/vexmora scripts/leakcheck.sh
# The suppressions name system libraries only (tests/tsan.supp says which).
TSAN_OPTIONS=halt_on_error=1:suppressions=$PWD/tests/tsan.supp run_suite tsan
echo "=== fuzz"
scripts/fuzz.sh
echo "=== all tests passed"
