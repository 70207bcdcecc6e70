#!/usr/bin/env bash
# web-play.sh -- the browser stage of ./test.sh: build the browser folder
# (scripts/web.sh), play it in Debian's Chromium, headless, from a loopback
# server (tests/web/play.js, playwright-core pinned by tests/web's lock file),
# and its files, store and crashes (tests/web/store.js), by touch on an
# emulated phone (tests/web/play_touch.js), listening to its sound and with a
# gamepad (tests/web/sound_and_pad.js), and a page of the layer alone playing
# Ogg-sampled music (tests/web/music_page.js); then the same run in Firefox ESR
# and WebKitGTK (tests/web/engines.js, on a virtual display, with a PulseAudio
# null sink of its own for their sound); then judge what they saw with
# the GoogleTests labelled "web" (tests/web/test_*.cpp), which share their
# screen checks with the Linux and Windows runs. The frames, the console and
# the recorded sound stay in build/web-play/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${VEXMORA_WEB_PACKAGES[@]}" "${VEXMORA_BROWSER_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages npm

scripts/web.sh

# playwright-core as the lock file has it; nothing is downloaded by it (the
# browser is Debian's).
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.vexmora-lock.json 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
     cp package-lock.json node_modules/.vexmora-lock.json)
fi

RESULTS=$PWD/build/web-play
echo "=== web: playing dist/vexmora-web in Chromium (results: $RESULTS)"
node tests/web/play.js dist/vexmora-web "$RESULTS" || echo "=== web: the script stopped early; the judge says where"
node tests/web/store.js dist/vexmora-web build/web/src "$RESULTS/store" || echo "=== web: store.js stopped early; the judge says where"
# The layer alone: music whose samples are Ogg Vorbis, decoded by libxmp.
node tests/web/music_page.js build/web/web-page "$RESULTS/music" || echo "=== web: the music page failed; the judge says how"
node tests/web/play_touch.js dist/vexmora-web "$RESULTS/touch" || echo "=== web: the touch script stopped early; the judge says where"
echo "=== web: sound and gamepad (results: $RESULTS/sound-and-pad)"
node tests/web/sound_and_pad.js dist/vexmora-web "$RESULTS/sound-and-pad" ||
  echo "=== web: the sound and pad script stopped early; the judge says where"

# Firefox and WebKit play sound only through a sound server: a PulseAudio of
# this run's own, with a null sink, listening on a socket in a scratch folder
# (it finds no other server, and no other program finds it).
echo "=== web: Firefox and WebKit (results: $RESULTS/firefox, $RESULTS/webkit)"
pulse=$(mktemp -d)
HOME=$pulse XDG_RUNTIME_DIR=$pulse pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm=yes \
  --load="module-null-sink sink_name=vexmora" \
  --load="module-native-protocol-unix socket=$pulse/native auth-anonymous=1" >"$pulse/log" 2>&1 &
pulse_pid=$!
for _ in $(seq 1 100); do [ -S "$pulse/native" ] && break; sleep 0.05; done
PULSE_SERVER=unix:$pulse/native tests/with_display.sh node tests/web/engines.js dist/vexmora-web "$RESULTS" ||
  echo "=== web: the engines script stopped early; the judge says where"
kill "$pulse_pid" 2>/dev/null || true
wait "$pulse_pid" 2>/dev/null || true
rm -rf "$pulse"

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target web_test_browser_playthrough web_test_browser_music \
  web_test_browser_touch web_test_browser_sound_and_pad web_test_browser_storage web_test_browser_engines \
  web_test_browser_phone
VEXMORA_WEB_RESULTS=$RESULTS ctest --preset release -L '^web$' --timeout 120
