#!/usr/bin/env bash
# check_stages.sh -- ./test.sh refuses to run when one of its stage scripts is
# missing or has lost its run bit, and says which; with all of them in place
# it goes on. Runs on copies in a scratch directory, never on the checkout.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vexmora-stages.XXXXXX)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/repo"
  mkdir -p "$work/repo/scripts"
  cp -p "$ROOT/test.sh" "$work/repo/"
  cp -p "$ROOT"/scripts/*.sh "$work/repo/scripts/"
}
check() {  # check <expected status: 0 or fail> <what> [message expected]
  local status=0 out
  out=$(VEXMORA_CHECK_STAGES_ONLY=1 "$work/repo/test.sh" 2>&1) || status=$?
  if [ "$1" = 0 ] && [ "$status" -ne 0 ]; then echo "FAIL: $2: exit $status: $out"; exit 1; fi
  if [ "$1" = fail ] && [ "$status" -eq 0 ]; then echo "FAIL: $2: test.sh went on"; exit 1; fi
  if [ -n "${3:-}" ] && ! grep -qF -- "$3" <<<"$out"; then echo "FAIL: $2: no \"$3\" in: $out"; exit 1; fi
  echo "ok: $2"
}

fresh_copy
check 0 "every stage in place"
for stage in fuzz.sh leakcheck.sh deps.sh; do
  fresh_copy
  chmod -x "$work/repo/scripts/$stage"
  check fail "scripts/$stage without its run bit" "scripts/$stage is missing or not executable"
  fresh_copy
  rm "$work/repo/scripts/$stage"
  check fail "scripts/$stage missing" "scripts/$stage is missing or not executable"
done
