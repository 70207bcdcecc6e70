#!/usr/bin/env bash
# with_display.sh -- run one test program on a private virtual X display.
#
#   tests/with_display.sh <program> [args...]
#
# Tests that run in parallel must not share an X server: a test that looks up
# the game's window by its title, or sends keys with xdotool, would find or
# hit another test's window. So each test program gets its own Xvfb. Xvfb
# picks a free display number itself and reports it (-displayfd), which is
# race-free where guessing a number is not.
#
# -noreset: an X server that loses its last client resets itself, and a client
# connecting during the reset is turned away. SDL opens the display, closes it
# and opens it again at start-up, so on a busy machine a game that is the
# server's only client could miss the server and fall back to a headless video
# driver: it ran on, but no window ever appeared.
set -u

numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numberfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 200); do  # up to 10 s
  [ -s "$numberfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n1 "$numberfile")
rm -f "$numberfile"
if [ -z "$display" ]; then
  echo "with_display.sh: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi

DISPLAY=":$display" "$@"
status=$?
# Xvfb ends on TERM at once, or, on a loaded machine, rarely not at all: the
# wait is bounded (5 s, then KILL), so a passed test never ends as a timeout.
kill "$xvfb" 2>/dev/null
for _ in $(seq 1 100); do
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
kill -KILL "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$status"
