#!/usr/bin/env bash
# fuzz.sh -- build the libFuzzer targets with clang-14 and run each for a bounded time,
# as many side by side as there are cores.
#
#   scripts/fuzz.sh                  # every fuzz/fuzz_*.cpp, FUZZ_SECONDS (default 20) each
#   FUZZ_SECONDS=300 scripts/fuzz.sh fuzz_image fuzz_sound
#   FUZZ_SEED=0 scripts/fuzz.sh      # a new random seed each run (hunting)
#
# Installs nothing: it needs clang-14 and libclang-rt-14-dev (scripts/deps.sh
# lists both). The targets are built with AddressSanitizer + UBSan in
# build/fuzz; the seeds in fuzz/corpus/<target>/ are read, never written: what
# a run learns goes to build/fuzz/corpus/<target>/ and is reused next time.
# A crash, leak, sanitizer report, time-out or memory blow-up fails the run;
# the input that did it is kept in build/fuzz/findings/<target>/ and the last
# lines of the report are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build/fuzz
SECONDS_EACH=${FUZZ_SECONDS:-20}
# A fixed seed by default: ./test.sh then replays the same mutations on every
# machine (a slower one runs a shorter prefix of them), so CI passes or fails
# on the code, not on luck. Hunting for new findings wants FUZZ_SEED=0.
SEED=${FUZZ_SEED:-1}

for tool in clang-14 clang++-14; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz.sh: $tool is missing (Debian packages clang-14 and libclang-rt-14-dev)" >&2
    exit 1
  fi
done

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

echo "=== fuzz: configure and build (clang-14, ASan + UBSan) in build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXMORA_BUILD_FUZZ=ON -DVEXMORA_SANITIZE=address,undefined \
  -DVEXMORA_BUILD_TESTS=OFF -DVEXMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}" >/dev/null

# The readers take file names: the targets write each input to a file. On
# tmpfs that costs microseconds instead of a disk round trip.
scratch_root=/dev/shm
[ -d "$scratch_root" ] && [ -w "$scratch_root" ] || scratch_root=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_root/vexmora-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export SDL_AUDIODRIVER=dummy
# A huge request fails as plain malloc would (returns null) instead of aborting.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0

# One target: its report in build/fuzz/logs/<target>.log, its verdict the
# exit status.
run_target() {
  local target=$1
  local learned=$BUILD/corpus/$target findings=$BUILD/findings/$target log=$BUILD/logs/$target.log
  mkdir -p "$learned" "$findings" "$(dirname "$log")" "$scratch/$target"
  # Run from a scratch folder: the high-score target writes the game's log file there.
  (cd "$scratch/$target" && TMPDIR=$scratch/$target "$BUILD/fuzz/$target" \
     -max_total_time="$SECONDS_EACH" -seed="$SEED" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
     -print_final_stats=1 -artifact_prefix="$findings/" "$learned" "$ROOT/fuzz/corpus/$target") >"$log" 2>&1
}

# A fuzzer is one process on one core, so the targets run side by side, as
# many at once as there are cores; each writes its exit status to a file,
# read once all have ended (simpler than reaping jobs one by one).
cores=$(nproc)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do sleep 0.2; done
  (status=0; run_target "$target" || status=$?; echo "$status" >"$scratch/$target.status") &
done
wait

failed=()
for target in "${targets[@]}"; do
  log=$BUILD/logs/$target.log
  if [ "$(cat "$scratch/$target.status")" = 0 ]; then
    echo "fuzz: $target ok: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs," \
         "$(grep -Eo 'cov: [0-9]+' "$log" | tail -1)"
  else
    echo "fuzz: $target FAILED (input kept in build/fuzz/findings/$target/, report in $log):"
    grep -E 'ERROR|SUMMARY|==[0-9]+==|#[0-9]+ 0x|Test unit written' "$log" | head -40
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} of ${#targets[@]} targets ran ${SECONDS_EACH} s each without a finding"
