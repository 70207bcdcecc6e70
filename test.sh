#!/usr/bin/env bash
# test.sh -- install what is missing, build, and run every test under a
# virtual X display. The stages, in order (each one's time is printed at the
# end): packages, data (the asset manifest), commands (./run.sh then
# ./test.sh quick in this clone, which builds the game alone and the Release
# tree, while the Windows and browser libraries build in the background),
# build (the Release tree, done by then), libraries (waits for those),
# release (every test), windows (the zip, played under Wine), web (the
# browser folder, played in Chromium), asan (the tests again with
# AddressSanitizer + UBSan + LeakSanitizer, and a whole game under
# LeakSanitizer), tsan (the threaded tests, CMakePresets.json says which),
# fuzz.
#
#   ./test.sh                      # everything CI runs
#   ./test.sh quick [ctest args]   # the Release build and its tests only: the loop while working
set -euo pipefail
cd "$(dirname "$0")"

# Every stage must run: a stage script that went missing or lost its run bit
# fails the suite here, before the long builds, rather than being skipped.
STAGES=(scripts/deps.sh scripts/check-commands.sh scripts/leakcheck.sh scripts/fuzz.sh scripts/mingw-deps.sh scripts/windows.sh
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
    echo "usage: ./test.sh [quick [ctest args]]" >&2
    exit 2
    ;;
esac
[ "$#" -eq 0 ] || shift

# Each stage's time, printed at the end whether the run passes or fails. A
# failing stage ends the run (set -e), so the one still open is the failure.
STAGE_TIMES=()
STAGE_OPEN=""
stage() {  # stage <name> <command...>
  local start=$SECONDS
  STAGE_OPEN=$1
  shift
  "$@"
  STAGE_TIMES+=("$(printf '%-9s %5d s' "$STAGE_OPEN" $((SECONDS - start)))")
  STAGE_OPEN=""
}
# ccache_counts: "<hits> <misses>" so far in the cache (every run that uses it
# counts there, so a run reports the difference).
ccache_counts() {
  ccache --print-stats 2>/dev/null |
    awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { hits += $2 } $1 == "cache_miss" { misses += $2 }
         END { print hits + 0, misses + 0 }'
}
print_ccache_rate() {
  [ -n "${CCACHE_STATS_START:-}" ] || return 0
  local hits0 misses0 hits1 misses1
  read -r hits0 misses0 <<<"$CCACHE_STATS_START"
  read -r hits1 misses1 < <(ccache_counts)
  local hits=$((hits1 - hits0)) total=$((hits1 - hits0 + misses1 - misses0))
  if [ "$total" -gt 0 ]; then
    echo "=== ccache: $hits of $total compilations were hits ($((100 * hits / total))%), cache in $CCACHE_DIR"
  else
    echo "=== ccache: nothing compiled (cache in $CCACHE_DIR)"
  fi
}
print_stage_times() {
  # A run that stops early takes the background library build with it.
  if [ -n "${LIBRARIES:-}" ] && kill -0 "$LIBRARIES" 2>/dev/null; then
    pkill -TERM -P "$LIBRARIES" 2>/dev/null || true
  fi
  [ -n "$STAGE_OPEN" ] && STAGE_TIMES+=("$(printf '%-9s FAILED' "$STAGE_OPEN")")
  [ "${#STAGE_TIMES[@]}" -gt 0 ] || return 0
  echo "=== stage times (whole run: $SECONDS s)"
  printf '    %s\n' "${STAGE_TIMES[@]}"
  print_ccache_rate
}
trap print_stage_times EXIT

source scripts/deps.sh

packages=("${VEXMORA_BUILD_PACKAGES[@]}" "${VEXMORA_TEST_PACKAGES[@]}")
[ "$QUICK" = 1 ] || packages+=("${VEXMORA_WINDOWS_PACKAGES[@]}" "${VEXMORA_WINE_PACKAGES[@]}"
                               "${VEXMORA_WEB_PACKAGES[@]}" "${VEXMORA_BROWSER_PACKAGES[@]}")
stage packages ensure_packages "${packages[@]}"

# First and cheap: data/ against the manifest in src/resources/AssetPaths.h,
# so a file renamed in one and not the other stops the run here.
echo "=== data: every file of data/ in the manifest, and only those"
stage data python3 tools/check_assets.py --manifest

JOBS=$(nproc)
# No sound card on CI machines: SDL mixes into its dummy driver.
export SDL_AUDIODRIVER=dummy

# Every tree this run configures (native, sanitizer, Windows, browser, fuzz)
# compiles through ccache (checked with gcc, clang, MinGW's g++ and
# emscripten's em++), into one cache per machine in ~/.cache/vexmora. CI
# clones into a new folder each time: base_dir makes the paths inside this
# clone relative, and hash_dir=false keeps the build folder out of the hash
# where -g is on (the sanitizer and fuzz trees), so another clone's build
# hits. The price: a hit's debug info names the folder of the clone that
# compiled it first. A tree configured before keeps the launcher it had
# (CMake reads these variables on a first configure only). The libraries'
# own builds (mingw-deps.sh, web-deps.sh) are made once per machine and stay
# as they are.
CCACHE_STATS_START=""
if command -v ccache >/dev/null; then
  export CCACHE_DIR=$HOME/.cache/vexmora/ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_STATS_START=$(ccache_counts)
fi

build_tree() {  # build_tree <preset> [cmake --build args...]
  local preset=$1
  shift
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$JOBS" "$@"
}

run_suite() {  # run_suite <preset> [ctest args...]
  local preset=$1
  shift
  build_tree "$preset"
  echo "=== $preset: test"
  # Each test program starts its own Xvfb (tests/with_display.sh).
  ctest --preset "$preset" -j"$JOBS" --timeout 300 "$@"
}

if [ "$QUICK" = 1 ]; then
  run_suite release "$@"
  echo "=== quick: Release tests passed (./test.sh runs the Windows, sanitizer and fuzz stages too)"
  exit 0
fi

# The Windows and browser libraries are built once per machine, into
# ~/.cache/vexmora. On a cold machine that is minutes of configure checks,
# mostly waiting on the compiler and node rather than using both cores, so
# they build in the background while the game compiles; the run waits for
# them before the test stages (the commands check runs a handful of file and
# script tests beside them, none of them timed).
libraries() {
  unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
  scripts/mingw-deps.sh >/dev/null &
  local mingw=$!
  scripts/web-deps.sh >/dev/null &
  local web=$!
  local status=0
  wait "$mingw" || status=$?
  wait "$web" || status=$?
  return "$status"
}
mkdir -p build
libraries >build/libraries.log 2>&1 &
LIBRARIES=$!
# First, in a clone with no build yet (as CI's is): ./run.sh, then ./test.sh
# quick, which must still find the tests. This is where the game alone
# (build/deb, for the package test too) and the Release tree get built.
stage commands scripts/check-commands.sh
stage build build_tree release
wait_for_libraries() {
  if ! wait "$LIBRARIES"; then
    cat build/libraries.log >&2
    echo "=== libraries: FAILED (the Windows or browser libraries; logs under ~/.cache/vexmora)" >&2
    return 1
  fi
}
stage libraries wait_for_libraries
stage release run_suite release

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
stage windows windows_stage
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
stage web web_stage
# Leak checking runs inside the ASan build (LeakSanitizer). The suppressions
# name system libraries only (D-Bus, Mesa), never our own code.
asan_stage() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp run_suite asan
  echo "=== asan: one whole game under LeakSanitizer"
  VEXMORA_ASAN_BINARY=build/asan/src/vexmora scripts/leakcheck.sh
}
stage asan asan_stage
# The suppressions name system libraries only (tests/tsan.supp says which).
tsan_stage() { TSAN_OPTIONS=halt_on_error=1:suppressions=$PWD/tests/tsan.supp run_suite tsan; }
stage tsan tsan_stage
echo "=== fuzz"
stage fuzz scripts/fuzz.sh
echo "=== all tests passed"
