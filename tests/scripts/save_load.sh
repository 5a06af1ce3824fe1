#!/bin/bash
# Save and load on a tiny game of the test's own: the loaded run goes on frame for frame as the
# saving run, a save asked during a talk is made once the talk has ended, refused saves change
# nothing, a failed write keeps the old save, and the replay of a run that loaded loads the same.
set -u
source "$(dirname "$0")/lib/scratch.sh"
source "$(dirname "$0")/lib/binary_fixtures.sh"
source "$(dirname "$0")/lib/save_runs.sh"
rpgkit="$RPG_BINARY_DIR/tools/rpgkit"
shim="$RPG_BINARY_DIR/tests/libfail_writes.so"

data="$work/data"
write_tiny_game "$data"

# K: into actor 1 and its talk, left into the door, ROOM's greeting, a walk, Esc.
cat >"$work/k.keys" <<'KEYS'
@+10 press Right
@wait release Right
@wait press Space
@+1 release Space
@+12 press Left
@wait release Left
@wait press Space
@+1 release Space
@+20 press Down
@+40 release Down
@+60 press Esc
KEYS
new_game='seed 7
repeat off
@5 press Enter
@+1 release Enter
@+12 press Left
@+1 release Left'
{ echo "$new_game"; echo '@+40 save'; cat "$work/k.keys"; } >"$work/a.keys"
menu_load='seed 99
repeat off
@3 press Down
@+1 release Down
@+3 press Enter'
{ echo "$menu_load"; cat "$work/k.keys"; } >"$work/b.keys"

differential tiny "$data" "$work/a.keys" "$work/b.keys"
[ "$compared" -gt 300 ] || fail "only $compared frames compared"
# B ends in ROOM, past actor 1's talk (flag 3).
ending=$(scene_at_end tiny "$data" "$work/b.keys")
[ "$ending" = "$(printf 'scene: ROOM\nflags set: 1 3')" ] || fail "run B ended elsewhere: $ending"
save="$work/tiny-saves/save.sav"
cp "$save" "$work/good.sav"

# What rpgkit shows of it: the field, flag 1 from the entry script, the player a step left.
"$rpgkit" save show "$save" >"$work/show.txt" 2>&1 || fail "rpgkit save show: $(cat "$work/show.txt")"
grep -q '^scene: BLANK$' "$work/show.txt" || fail "save show: $(cat "$work/show.txt")"
grep -q '^flags set: 1$' "$work/show.txt" || fail "save show flags: $(cat "$work/show.txt")"
grep -q '^player: x 80, y 95 (cell 5, 5), facing left$' "$work/show.txt" ||
  fail "save show player: $(cat "$work/show.txt")"

run() { "$rpg" --headless --data "$data" --seed 7 --max-presents 100000 --hash "$@"; }

# --load starts from the save at once: its first frame is the first after the save.
run --save-dir "$work/unused" --load "$save" --input <(echo 'repeat off'; cat "$work/k.keys") \
  --record "$work/load.rec" >"$work/load.out" 2>"$work/load.err"
[ $? -eq 0 ] || fail "--load: $(cat "$work/load.err")"
frames_after "$work/load.out" 0 | cmp -s - "$work/tiny-b.frames" || fail "--load plays otherwise than the load item"
grep -q '^loaded start ' "$work/load.rec" || fail "the recording of a --load run holds no save"
run --replay "$work/load.rec" >"$work/load-replay.out" 2>/dev/null
cmp -s "$work/load.out" "$work/load-replay.out" || fail "the replay of a --load run shows other frames"

# The replay of the run that loaded loads the save its recording holds, with no save folder.
rm -f "$save"
run --replay "$work/tiny-b.rec" >"$work/replay.out" 2>"$work/replay.err"
[ $? -eq 0 ] || fail "replay of the loaded run: $(cat "$work/replay.err")"
cmp -s <(grep '^frame [0-9]* ' "$work/tiny-b.out") <(grep '^frame [0-9]* ' "$work/replay.out") ||
  fail "the replay of the loaded run shows other frames"
# Without a save the load item starts a new game, and the recording says so.
run --save-dir "$work/empty" --input "$work/b.keys" --record "$work/none.rec" >/dev/null 2>&1
grep -q '^loaded none$' "$work/none.rec" || fail "a load that found nothing is not recorded"

# Refused saves: named on stderr, the file left as it was, and the load item starts a new game,
# which plays as a new game chosen at the same moment does.
{ printf 'seed 99\nrepeat off\n@7 press Enter\n'; cat "$work/k.keys"; } >"$work/new.keys"
run --save-dir "$work/empty" --input "$work/new.keys" >"$work/new.out" 2>/dev/null
frames_after "$work/new.out" 7 >"$work/new.frames"
# Another game's save: the demo's, saved once the playthrough has brought it to the village.
playthrough="$RPG_SOURCE_DIR/assets/playthrough.keys"
"$rpg" --headless --data "$RPG_BINARY_DIR/data" --save-dir "$work/other" --input <(
  sed -n '1,/^# The signpost/p' "$playthrough"; echo '@+10 save'; echo '@+10 press Esc') >/dev/null 2>&1
cp "$work/good.sav" "$work/newer.sav"
printf '\x02' | dd of="$work/newer.sav" bs=1 seek=8 conv=notrunc 2>/dev/null
cp "$work/good.sav" "$work/flipped.sav"
printf '\x55' | dd of="$work/flipped.sav" bs=1 seek=700 conv=notrunc 2>/dev/null
head -c 2000 "$work/good.sav" >"$work/truncated.sav"
for case in truncated:truncated flipped:"the checksum does not match" newer:"made by a newer version" \
  other:"made by another game, or by this one before its start-up files changed"; do
  name=${case%%:*}
  reason=${case#*:}
  dir="$work/refused-$name"
  mkdir -p "$dir"
  if [ "$name" = other ]; then cp "$work/other/save.sav" "$dir/save.sav"; else cp "$work/$name.sav" "$dir/save.sav"; fi
  [ -s "$dir/save.sav" ] || { fail "$name: no save to refuse"; continue; }
  cp "$dir/save.sav" "$work/before.sav"
  run --save-dir "$dir" --input "$work/b.keys" >"$work/refused.out" 2>"$work/refused.err"
  [ $? -eq 0 ] || fail "$name: status $?"
  grep -q "^rpg: $dir/save.sav: .*$reason" "$work/refused.err" ||
    fail "$name: the refusal does not say '$reason': $(cat "$work/refused.err")"
  cmp -s "$dir/save.sav" "$work/before.sav" || fail "$name: the refused save was changed"
  frames_after "$work/refused.out" 7 | cmp -s - "$work/new.frames" || fail "$name: not a new game"
  # Named on the command line, a refused save stops the program instead.
  run --load "$dir/save.sav" --input "$work/k.keys" >/dev/null 2>"$work/refused.err"
  status=$?
  [ $status -eq 1 ] || fail "$name: --load of a refused save gave status $status"
  grep -q "^rpg: $dir/save.sav: .*$reason" "$work/refused.err" || fail "$name: --load: $(cat "$work/refused.err")"
done

"$rpgkit" save show "$work/truncated.sav" >/dev/null 2>"$work/show.err"
[ $? -eq 1 ] || fail "rpgkit save show took a truncated save"
grep -q "^rpgkit save: $work/truncated.sav: truncated: 2000 of " "$work/show.err" ||
  fail "rpgkit save show: $(cat "$work/show.err")"

# A save asked during actor 1's talk is made once the talk has ended: its flag is set, the
# touched actor cleared, and nothing of the talk's frames changes.
{ echo "$new_game"; sed -e '3i @wait save' "$work/k.keys"; } >"$work/talk.keys"
run --save-dir "$work/talk" --input "$work/talk.keys" --record "$work/talk.rec" >"$work/talk.out" 2>"$work/talk.err"
[ $? -eq 0 ] || fail "save during a talk: $(cat "$work/talk.err")"
grep -q '^@wait save$' "$work/talk.rec" || fail "the save was not taken by the talk's wait"
"$rpgkit" save show "$work/talk/save.sav" >"$work/talk.txt" 2>&1
grep -q '^flags set: 1 3$' "$work/talk.txt" || fail "the save was made before the talk ended: $(cat "$work/talk.txt")"
grep -q '^touched actor: 0$' "$work/talk.txt" || fail "the touched actor is still set: $(cat "$work/talk.txt")"
run --save-dir "$work/talk2" --input <({ echo "$new_game"; cat "$work/k.keys"; }) >"$work/notalk.out" 2>/dev/null
cmp -s <(grep '^frame [0-9]* ' "$work/talk.out") <(grep '^frame [0-9]* ' "$work/notalk.out") ||
  fail "saving changed the frames"

# A scripted run without --save-dir leaves the player's own save alone.
HOME="$work/home" XDG_DATA_HOME= run --input "$work/a.keys" >/dev/null 2>"$work/nodir.err"
grep -q 'the save was not written: a scripted run writes saves only with --save-dir' "$work/nodir.err" ||
  fail "no word of the unwritten save: $(cat "$work/nodir.err")"
[ -z "$(ls -A "$work/home" 2>/dev/null)" ] || fail "a scripted run wrote into the home folder"

# A write that fails (a full disk, a read-only folder) keeps the old save and says so; the game
# goes on. As root a folder's permissions cannot stop a write, so the shim stands in for them.
if [ ! -f "$shim" ]; then
  fail "no write-failing shim at $shim"
else
  for mode in full read-only; do
    dir="$work/failing-$mode"
    mkdir -p "$dir"
    cp "$work/good.sav" "$dir/save.sav"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" LD_PRELOAD="$shim" RPG_FAIL_WRITES=$mode \
      run --save-dir "$dir" --input "$work/talk.keys" >"$work/failing.out" 2>"$work/failing.err"
    status=$?
    [ $status -eq 0 ] || fail "$mode: status $status: $(cat "$work/failing.err")"
    grep -q "^rpg: $dir/save.sav: cannot be written (.*): the game was not saved, the previous save is kept" \
      "$work/failing.err" || fail "$mode: $(cat "$work/failing.err")"
    cmp -s "$dir/save.sav" "$work/good.sav" || fail "$mode: the old save was not kept"
    [ "$(ls -A "$dir")" = save.sav ] || fail "$mode: left behind: $(ls -A "$dir")"
  done
fi
if [ "$(id -u)" -ne 0 ]; then
  dir="$work/read-only"
  mkdir -p "$dir"
  cp "$work/good.sav" "$dir/save.sav"
  chmod a-w "$dir"
  run --save-dir "$dir" --input "$work/talk.keys" >/dev/null 2>"$work/failing.err"
  grep -q "the previous save is kept" "$work/failing.err" || fail "read-only folder: $(cat "$work/failing.err")"
  cmp -s "$dir/save.sav" "$work/good.sav" || fail "read-only folder: the old save was not kept"
fi

[ $failures -eq 0 ] && echo "all checks passed ($compared frames after the load)"
exit $((failures > 0))
