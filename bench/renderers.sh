#!/usr/bin/env bash
# renderers.sh -- every frame, memory and start-up figure, once per SDL
# renderer, in one run: software (the default) and OpenGL, each benchmark on
# both back to back so both see the same machine load.
#
#   bench/renderers.sh [build dir, default build/release]
#
# Needs Xvfb (each benchmark gets its own 1920 x 1080 screen, the size the
# fullscreen figure is for). The start-up figure runs the real game, which
# opens UDP 1945: run it alone on the machine or in a network namespace of
# its own (unshare -n). Prints each benchmark's lines prefixed with the
# renderer; bench/README.md has the table made from them.
set -u
cd "$(dirname "$0")/.."
build=${1:-build/release}/bench
export SDL_AUDIODRIVER=dummy

screen() {  # screen <command...>: on a fresh 1920 x 1080 X server
  xvfb-run -a -s '-screen 0 1920x1080x24 -nolisten tcp -noreset' "$@"
}

both() {  # both <program> <filter> [more args]: the benchmark on each renderer
  local program=$1 filter=$2
  shift 2
  for renderer in software opengl; do
    SDL_RENDER_DRIVER=$renderer screen "$build/$program" --benchmark_filter="$filter" "$@" 2>&1 |
      grep -E '^BM_' | sed "s/^/$renderer  /"
  done
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
both bench_frame 'BM_ShooterFrame|BM_EmptyFrame|BM_FullscreenShooterFrame' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
both bench_gameplay 'FrameBusy' --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
both bench_frame 'PeakMemory'
both bench_screens 'PeakMemoryOnTheMenu'
both bench_frame 'StartToFirstFrame'
both bench_frame 'Paced'
both bench_gameplay 'TenMinute'
both bench_scaled_copies '' --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
