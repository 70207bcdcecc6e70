#!/usr/bin/env bash
# check-commands.sh -- the two commands never spoil each other: in this clone,
# ./run.sh builds and starts the game (on a virtual display, ended as soon as
# its window is up), and ./test.sh quick afterwards still finds and runs the
# Release tests. It tells only in a clone with no build/release yet (a tree
# already configured with its tests keeps its list of them), so ./test.sh
# runs it first of all, as CI starts from a fresh clone; the builds it makes
# (the game alone in build/deb, the Release tree) are the ones the run goes
# on to use, so it costs the start of one game and a few tests.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$@"
fi

out=$(mktemp -d /tmp/vexmora-commands.XXXXXX)
trap 'rm -rf "$out"' EXIT

echo "=== commands: ./run.sh, ended once its window is up"
./run.sh >"$out/run.log" 2>&1 &
run=$!
# The game's window, once the build is done; the build may take minutes.
xdotool search --sync --onlyvisible --name '^Vexmora' >/dev/null 2>&1 &
waiter=$!
while kill -0 "$run" 2>/dev/null && kill -0 "$waiter" 2>/dev/null; do sleep 1; done
if ! kill -0 "$run" 2>/dev/null; then
  kill "$waiter" 2>/dev/null || true
  echo "=== commands: FAILED: ./run.sh ended before the game's window opened" >&2
  tail -20 "$out/run.log" >&2
  exit 1
fi
kill "$run"
wait "$run" 2>/dev/null || true

echo "=== commands: ./test.sh quick after ./run.sh"
# A few Release tests are enough to see the tests are still on.
status=0
./test.sh quick -R '^Scripts[.]|^HighScore' >"$out/test.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q "No tests were found" "$out/test.log" ||
   ! grep -Eq "tests passed, 0 tests failed out of [1-9]" "$out/test.log"; then
  echo "=== commands: FAILED: ./test.sh quick after ./run.sh (exit $status)" >&2
  tail -30 "$out/test.log" >&2
  exit 1
fi
grep -E "tests passed, 0 tests failed out of" "$out/test.log"
echo "=== commands: passed"
