#!/bin/bash
# The browser build's program under node plays the sample game through each branch of its
# choice as the native program does: the same stdout (statistics and every frame hash) and the
# golden checkpoints of tests/e2e/lantern-BRANCH.hashes.
set -u
source "$RPG_SOURCE_DIR/tests/scripts/lib/sample_run.sh"
node_rpg="$RPG_WEB_DIR/rpg-node.js"
native_rpg="$RPG_BINARY_DIR/rpg"
for needed in "$node_rpg" "$native_rpg" "$sample_data/GAME.TXT"; do
  [ -e "$needed" ] || { echo "FAIL: $needed is missing (make web builds it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for branch in $sample_branches; do
  args=(--headless --hash --data "$sample_data" --input "$(sample_keys $branch)")
  node --no-experimental-fetch "$node_rpg" "${args[@]}" >"$work/node.out" 2>"$work/node.err"
  status=$?
  [ $status -eq 0 ] || fail "branch $branch under node ended with status $status: $(head -c 500 "$work/node.err")"
  "$native_rpg" "${args[@]}" >"$work/native.out" 2>"$work/native.err"
  cmp -s "$work/node.out" "$work/native.out" ||
    fail "branch $branch: stdout differs from the native run: $(diff "$work/native.out" "$work/node.out" | head -n 5 | cut -c 1-200)"
  sample_checkpoints <"$work/node.out" >"$work/node.checkpoints"
  diff <(grep '^frame' "$(sample_golden $branch)") "$work/node.checkpoints" >/dev/null ||
    fail "branch $branch: the checkpoints under node are not the golden ones"
done

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
