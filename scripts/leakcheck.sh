#!/usr/bin/env bash
# leakcheck.sh -- one whole game played by a script, under AddressSanitizer and
# LeakSanitizer: boot, skip the splash, start a game from the menu, lose it,
# back to the menu from the game-over screen, Escape. Fails on any leak or
# invalid access reported in our code, or on an exit status other than 0.
#
#   scripts/leakcheck.sh                              # builds the asan preset's vexmora
#   VEXMORA_ASAN_BINARY=build/x/src/vexmora scripts/leakcheck.sh   # an ASan build you have
#
# Needs Xvfb and xdotool (re-runs itself under xvfb-run when no display is
# set). Suppressions (tests/lsan.supp) name system libraries only: the
# X, GL and audio stacks keep some allocations for the life of the process.
# The game leaves its last state, its assets and the network thread alone at
# exit by design; they stay reachable through globals, so LSan does not count
# them as leaks.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$@"
fi

binary=${VEXMORA_ASAN_BINARY:-}
if [ -z "$binary" ]; then
  echo "=== leakcheck: build the asan preset's vexmora"
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target vexmora -j"$(nproc)" >/dev/null
  binary=$ROOT/build/asan/src/vexmora
fi
binary=$(realpath "$binary")

work=$(mktemp -d /tmp/vexmora-leakcheck.XXXXXX)
keep=${LEAKCHECK_KEEP:-}
cleanup() { [ -n "$keep" ] || rm -rf "$work"; }
trap cleanup EXIT
ln -s "$ROOT/data" "$work/data"
log=$work/vexmora_log.txt
# A stored best below any real score: the game over reads it and replaces it.
printf '{"hiscore":-1,"name":"Unnamed"}' >"$work/userdata.kdat"

export SDL_AUDIODRIVER=dummy
export VEXMORA_ECHO_HOST=127.0.0.1:9  # a closed loopback port: no wait on the network
export ASAN_OPTIONS=detect_leaks=1:log_path=$work/asan:abort_on_error=0
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:log_path=$work/ubsan

(cd "$work" && exec "$binary" >"$work/stdout.txt" 2>"$work/stderr.txt") &
game=$!

fail() {
  echo "leakcheck: FAILED: $*"
  kill "$game" 2>/dev/null || true
  tail -20 "$log" 2>/dev/null | sed 's/^/  log: /'
  exit 1
}

# wait_for <seconds> <command...>: poll every 0.2 s until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    kill -0 "$game" 2>/dev/null || return 1
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
log_has() { [ "$(grep -cxF -- "$1" "$log" 2>/dev/null)" -ge "${2:-1}" ]; }
window=""
find_window() { window=$(xdotool search --name '^Vexmora!$' 2>/dev/null | head -1); [ -n "$window" ]; }
# Keys and the button are held for 250 ms: the game reads input once a frame,
# and a press and release inside one (slow, sanitized) frame can go unseen.
key() {
  xdotool windowfocus --sync "$window" keydown "$1" >/dev/null 2>&1 || true
  sleep 0.25
  xdotool keyup "$1" >/dev/null 2>&1 || true
}
click_menu_button() {  # the game-over screen's button, centred at y = 470
  xdotool mousemove --sync --window "$window" 400 490 mousedown 1 >/dev/null 2>&1 || true
  sleep 0.25
  xdotool mouseup 1 >/dev/null 2>&1 || true
}

wait_for 60 find_window || fail "no window"
wait_for 60 log_has "Initialized AlsoStartGameState!" || fail "no splash"
key space
wait_for 30 log_has "Entering Main Menu!" || fail "the splash was not skipped"
sleep 0.5
key Return
# Nobody steers, but the player keeps firing (bullets come and go): the first
# morvok that gets through ends the game, the ending plays, then the
# game-over screen's button takes us back to the menu.
back_in_menu() { key space; click_menu_button; log_has "Entering Main Menu!" 2; }
sleep 1
wait_for 240 back_in_menu || fail "never came back to the menu from the game-over screen"
grep -qE '^\{"hiscore":[0-9]+,"name":"Unnamed"\}$' "$work/userdata.kdat" ||
  fail "userdata.kdat was not replaced: $(cat "$work/userdata.kdat")"
sleep 0.5
for _ in $(seq 20); do
  kill -0 "$game" 2>/dev/null || break
  key Escape
  sleep 0.5
done
status=0
wait "$game" || status=$?

reports=$(cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null || true)
if [ -n "$reports" ]; then
  echo "$reports" | head -60
  fail "sanitizer reports (full text in the files above; LEAKCHECK_KEEP=1 keeps $work)"
fi
[ "$status" -eq 0 ] || fail "exit status $status"
log_has "=========== End of Log ==============" || fail "no closing banner"
echo "leakcheck: boot, splash, menu, game, game over, menu, Escape: exit 0, no leak, no invalid access"
