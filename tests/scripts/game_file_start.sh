#!/bin/bash
# The game file at start-up: one the game refuses stops it with the line named; an unknown key
# and a title picture that cannot be read are warnings, and the game plays on.
set -u
source "$(dirname "$0")/lib/scratch.sh"
data="$work/data"
cp -r "$RPG_BINARY_DIR/data" "$data"
# The title menu, then the opening's first wait: the run ends there with status 3.
printf 'repeat off\n@2 press Enter\n' >"$work/keys"
run() { "$rpg" --headless --seed 7 --data "$data" --input "$work/keys" >"$work/out" 2>"$work/err"; }

printf 'name = Mine\nscript = fancy\n' >"$data/GAME.TXT"
run
status=$?
[ $status -eq 1 ] || fail "a refused game file gave status $status"
grep -qx 'rpg: GAME.TXT:2: script "fancy": designed or extended' "$work/err" ||
  fail "the refusal does not name the line: $(cat "$work/err")"

printf 'version = 2\nname = Mine\ntitle picture = NONE.PCX\n' >"$data/GAME.TXT"
run
status=$?
[ $status -eq 3 ] || fail "a game file with warnings gave status $status: $(cat "$work/err")"
grep -qx 'rpg: warning: GAME.TXT:1: unknown key "version" (name, script, title picture, speaker): ignored' \
  "$work/err" || fail "no warning of the unknown key: $(cat "$work/err")"
grep -q '^rpg: warning: NONE.PCX' "$work/err" || fail "no warning of the title picture: $(cat "$work/err")"

# A name alone plays the demo frame for frame.
rm "$data/GAME.TXT"
"$rpg" --headless --seed 7 --data "$data" --input "$work/keys" --hash >"$work/without" 2>&1
printf 'name = Mine\n' >"$data/GAME.TXT"
"$rpg" --headless --seed 7 --data "$data" --input "$work/keys" --hash >"$work/with" 2>&1
cmp -s "$work/without" "$work/with" || fail "a name alone changed the frames"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
