#!/usr/bin/env bash
# audio_clipping.sh [vexmora binary] -- how much of what a player hears is cut
# at full scale. Plays 9 s with fire held while sweeping left and right, the
# mix recorded by SDL's disk audio driver (32-bit float stereo), and prints the
# share of samples with |x| >= 0.999 over those 9 s and the peak; then the
# samples sitting exactly at the limiter's ceiling (0.98) and the runs of
# neighbouring ones in a channel: a run of 3 or more is a flat top.
#
#   bench/audio_clipping.sh build/release/src/vexmora
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(realpath "${1:-$ROOT/build/release/src/vexmora}")
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp -R "$ROOT/data" "$work/data"
cd "$work"

# A display of our own; -noreset as in tests/with_display.sh.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display 2>/dev/null &
xvfb=$!
for _ in $(seq 1 200); do [ -s display ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 display)"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw "$BIN" >/dev/null 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --name 'Vexmora!' | head -n1)
key() { timeout 10 xdotool windowfocus --sync "$win" "$@" >/dev/null 2>&1; }
for _ in $(seq 1 40); do  # Space skips the credits; stop once the menu is up
  grep -q "Entering Main Menu!" vexmora_log.txt 2>/dev/null && break
  key keydown space; sleep 0.25; key keyup space; sleep 0.25
done
sleep 1
key keydown Return; sleep 0.25; key keyup Return
sleep 0.5

start=$(stat -c %s mix.raw)
key keydown space
side=Left
for _ in $(seq 1 15); do  # 15 sweeps of 0.6 s: 9 s of fire
  key keydown $side; sleep 0.6; key keyup $side
  [ $side = Left ] && side=Right || side=Left
done
key keyup space
end=$(stat -c %s mix.raw)

python3 - mix.raw "$start" "$end" <<'PY'
import sys, array
path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, 'rb') as f:
    f.seek(start - start % 8)
    data = f.read(end - start)
a = array.array('f'); a.frombytes(data[:len(data) - len(data) % 4])
n = len(a); full = sum(1 for x in a if abs(x) >= 0.999)
peak = max((abs(x) for x in a), default=0)
print(f"samples {n} ({n/2/44100:.2f} s)  |x|>=0.999: {full} = {100*full/max(n,1):.3f}%  peak {peak:.4f}")
ceiling = array.array('f', [0.98])[0]
runs = {}
for channel in (0, 1):
    run = 0
    for x in list(a[channel::2]) + [0.0]:
        if abs(x) == ceiling:
            run += 1
        elif run:
            runs[run] = runs.get(run, 0) + 1
            run = 0
at = sum(length * count for length, count in runs.items())
two = sum(count for length, count in runs.items() if length >= 2)
three = sum(count for length, count in runs.items() if length >= 3)
print(f"at the ceiling: {at} samples; runs of 2+: {two}; of 3+ (flat tops): {three}; longest {max(runs, default=0)}")
PY
