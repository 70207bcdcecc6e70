#!/bin/sh
# link-checked.sh -- runs the browser link (the command is its arguments) and
# fails it when the optimizer warned that a name in web/asyncify-add.json or
# web/asyncify-remove.json matches no function, deleting the link's output so
# that the next build links again (why: docs/platforms.md, "Waiting in the
# browser: ASYNCIFY"). The link's own output is shown as it comes.
log=$(mktemp) || exit 1
trap 'rm -f "$log" "$log.status"' EXIT
# The status comes back through a file: a pipe's would be tee's.
{ "$@" 2>&1; echo $? >"$log.status"; } | tee "$log"
status=$(cat "$log.status")
[ "$status" = 0 ] || exit "$status"
if grep -E 'Asyncify [a-z]+list contained|ASYNCIFY list contains' "$log" >/dev/null; then
  out=
  prev=
  for arg in "$@"; do
    [ "$prev" = -o ] && out=$arg
    prev=$arg
  done
  [ -n "$out" ] && rm -f "$out"
  echo "link-checked.sh: an ASYNCIFY list names a function this build does not have (see above); fix web/asyncify-*.json" >&2
  exit 1
fi
