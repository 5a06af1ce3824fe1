#!/bin/bash
# The browser build's program under node plays the demo's key script as the native program does:
# the same stdout (statistics and every frame hash) and the golden frame checkpoints.
set -u
node_rpg="$RPG_WEB_DIR/rpg-node.js"
native_rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
keys="$RPG_SOURCE_DIR/assets/playthrough.keys"
golden="$RPG_SOURCE_DIR/tests/e2e/playthrough.hashes"
for needed in "$node_rpg" "$native_rpg" "$data/RPG.PAL"; do
  [ -e "$needed" ] || { echo "FAIL: $needed is missing (make web builds it)"; exit 1; }
done
command -v node >/dev/null || { echo "FAIL: node is not installed (scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

args=(--headless --hash --seed 7 --data "$data" --input "$keys")
node "$node_rpg" "${args[@]}" >"$work/node.out" 2>"$work/node.err"
status=$?
[ $status -eq 0 ] || fail "under node the run ended with status $status: $(head -c 500 "$work/node.err")"
"$native_rpg" "${args[@]}" >"$work/native.out" 2>"$work/native.err"
cmp -s "$work/node.out" "$work/native.out" ||
  fail "stdout differs from the native run: $(diff "$work/native.out" "$work/node.out" | head -n 5 | cut -c 1-200)"
grep -q '^frame/sec : ' "$work/node.out" || fail "no statistics block under node"
while read -r word number hash _; do
  [ "$word" = frame ] || continue
  grep -qx "frame $number $hash" "$work/node.out" || fail "present $number is not $hash under node"
done <"$golden"

# The program's own messages reach node's stderr: a usage error, and no page to show a game in.
node "$node_rpg" --headless --frames "$work/f" >/dev/null 2>"$work/usage.err"
status=$?
[ $status -eq 2 ] || fail "--frames in the browser build gave status $status"
grep -q '^rpg: --frames: this build of the program writes no PNG files$' "$work/usage.err" ||
  fail "--frames message: $(head -c 300 "$work/usage.err")"
node "$node_rpg" --data "$data" >/dev/null 2>"$work/window.err"
grep -q 'no page to show the game in' "$work/window.err" ||
  fail "no-page message: $(head -c 300 "$work/window.err")"

# A save under node: written whole, no temporary file left (emscripten's file sync once threw
# there, ending the run with status 1).
playthrough_to_village=$(grep -n '^# The signpost' "$keys" | cut -d: -f1)
{ head -n $((playthrough_to_village - 2)) "$keys"; printf '@+200 save\n@+30 press Esc\n'; } >"$work/save.keys"
node "$node_rpg" --headless --data "$data" --input "$work/save.keys" --save-dir "$work/saves" \
  >/dev/null 2>"$work/save.err"
status=$?
[ $status -eq 0 ] || fail "a save under node: status $status: $(head -c 300 "$work/save.err")"
grep -q "^rpg: $work/saves/save.sav: game saved (Baram Village)$" "$work/save.err" || fail "a save under node: $(head -c 300 "$work/save.err")"
[ "$(ls -A "$work/saves" | grep -v '\.about$')" = save.sav ] || fail "a save under node left: $(ls -A "$work/saves")"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
