#!/bin/bash
# Save slots on the save tests' tiny game: three slots written with their about files, the title
# menu's load item taking the one --slot names, a load during play made at the top of the next
# game-loop frame, each going on frame for frame as the run that saved, and a recording of the
# load that replays without the save folder.
set -u
source "$(dirname "$0")/lib/scratch.sh"
source "$(dirname "$0")/lib/binary_fixtures.sh"
source "$(dirname "$0")/lib/save_runs.sh"

data="$work/data"
write_tiny_game "$data"
saves="$work/saves"
run() { "$rpg" --headless --data "$data" --seed 7 --max-presents 100000 --hash "$@"; }
# The present right after which the recording let a line in.
present_of() { sed -n "s|^@\([0-9]*\)/0 $2\$|\1|p" "$1" | head -n 1; }

new_game='seed 7
repeat off
@5 press Enter
@+1 release Enter'
# Steps between the saves, with no key held when each save comes.
cat >"$work/rest.keys" <<'KEYS'
@+20 press Right
@+1 release Right
@+30 save slot 3
@+10 press Right
@wait release Right
@wait press Space
@+1 release Space
@+20 press Left
@+9 release Left
@+60 press Esc
KEYS
{
  echo "$new_game"
  printf '@+12 press Left\n@+1 release Left\n@+30 save slot 1\n'
  printf '@+12 press Left\n@+1 release Left\n@+30 save slot 2\n'
  cat "$work/rest.keys"
} >"$work/a.keys"
run --save-dir "$saves" --input "$work/a.keys" --record "$work/a.rec" >"$work/a.out" 2>"$work/a.err"
[ $? -eq 0 ] || fail "run A: $(cat "$work/a.err")"
for slot in 1 2 3; do
  [ -f "$saves/save-$slot.sav" ] || fail "no save in slot $slot"
  about="$saves/save-$slot.about"
  [ "$(head -n 1 "$about" 2>/dev/null)" = "# rpg save slot" ] || { fail "slot $slot has no about file"; continue; }
  grep -q '^scene = BLANK$' "$about" || fail "slot $slot: $(grep scene "$about")"
  grep -Eq '^date = [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$' "$about" || fail "slot $slot: $(grep date "$about")"
  grep -Eq '^picture = 80 50 [0-9a-f]{8000}$' "$about" || fail "slot $slot: no 80 x 50 picture"
  grep -Eq '^palette = [0-9a-f]{1536}$' "$about" || fail "slot $slot: no palette"
  grep -q "^@[0-9]*/0 save slot $slot\$" "$work/a.rec" || fail "the recording holds no 'save slot $slot'"
done
[ -f "$saves/save.sav" ] && fail "a slot's save went into the quick slot"
cmp -s "$saves/save-1.sav" "$saves/save-2.sav" && fail "slots 1 and 2 hold the same moment"
"$RPG_BINARY_DIR/tools/rpgkit" save show "$saves/save-2.sav" >/dev/null 2>&1 || fail "rpgkit save show refuses a slot's save"
at_save=$(present_of "$work/a.rec" 'save slot 2')
frames_after "$work/a.out" "$at_save" >"$work/a.frames"

# The title's load item with --slot 2 goes on from the second save.
{ printf 'seed 7\nrepeat off\n@3 press Down\n@+1 release Down\n@+3 press Enter\n'; cat "$work/rest.keys"; } >"$work/b.keys"
run --save-dir "$saves" --slot 2 --input "$work/b.keys" --record "$work/b.rec" >"$work/b.out" 2>"$work/b.err"
[ $? -eq 0 ] || fail "run B: $(cat "$work/b.err")"
at_load=$(sed -n 's|^@\([0-9]*\)/[0-9]* press Enter$|\1|p' "$work/b.rec" | tail -n 1)
frames_after "$work/b.out" "$at_load" | cmp -s - "$work/a.frames" ||
  fail "the title's load of slot 2 plays otherwise than the run after its save"
grep -q "^loaded menu $(xxd -p "$saves/save-2.sav" | tr -d '\n')\$" "$work/b.rec" || fail "run B did not record slot 2's save"

# A load during play comes at the top of the next frame; the game then plays as from the save.
{ echo "$new_game"; printf '@+20 press Left\n@+25 release Left\n@+40 load slot 2\n'; cat "$work/rest.keys"; } >"$work/c.keys"
run --save-dir "$saves" --input "$work/c.keys" --record "$work/c.rec" >"$work/c.out" 2>"$work/c.err"
[ $? -eq 0 ] || fail "run C: $(cat "$work/c.err")"
grep -q 'game loaded' "$work/c.err" || fail "run C did not say the game was loaded: $(cat "$work/c.err")"
at_quick=$(sed -n 's|^@\([0-9]*\)/0 load [0-9a-f]*$|\1|p' "$work/c.rec")
[ -n "$at_quick" ] || fail "the recording holds no load line right after a present"
frames_after "$work/c.out" "${at_quick:-0}" | cmp -s - "$work/a.frames" ||
  fail "the load during play goes on otherwise than the run after its save"
# Its replay loads the recorded bytes, with no save folder at all.
run --replay "$work/c.rec" >"$work/c-replay.out" 2>/dev/null
cmp -s <(grep '^frame ' "$work/c.out") <(grep '^frame ' "$work/c-replay.out") ||
  fail "the replay of the load during play shows other frames"

# An empty slot loads nothing: said on stderr, not recorded, and the game plays on as without it.
{ echo "$new_game"; printf '@+20 load slot 7\n'; cat "$work/rest.keys"; } >"$work/d.keys"
{ echo "$new_game"; printf '@+20 press 0x76\n'; cat "$work/rest.keys"; } >"$work/e.keys"
run --save-dir "$saves" --input "$work/d.keys" --record "$work/d.rec" >"$work/d.out" 2>"$work/d.err"
run --save-dir "$saves" --input "$work/e.keys" >"$work/e.out" 2>/dev/null
grep -q 'nothing was loaded: no save in slot 7' "$work/d.err" || fail "empty slot: $(cat "$work/d.err")"
grep -q ' load ' "$work/d.rec" && fail "a load of an empty slot was recorded"
cmp -s <(grep '^frame ' "$work/d.out") <(grep '^frame ' "$work/e.out") || fail "a load of an empty slot changed the game"

# --slot and --load together are refused.
"$rpg" --headless --data "$data" --slot 1 --load "$saves/save-1.sav" 2>"$work/both.err"
[ $? -eq 2 ] && grep -q 'give --load or --slot, not both' "$work/both.err" || fail "--slot with --load: $(cat "$work/both.err")"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
