# Sourced by the save tests; needs rpg, work and fail.

# write_tiny_game DIR: the save tests' game (needs binary_fixtures.sh).
write_tiny_game() {
  mkdir -p "$1"
  write_game_basics "$1"
  # BLANK: a field with a pen of solid cells (row 8) below it, where actor 2 wanders; actor 1
  # talks when bumped, actor 3 at the field's left end is a door into ROOM, where actor 1 wanders
  # too.
  {
    repeat_byte 21 0; le16 20; le16 13
    repeat_byte 20 2; repeat_byte 240 1
    repeat_byte 160 0; repeat_byte 20 1; repeat_byte 80 0
  } >"$1/BLANK.MAP"
  printf 'field\n0 5 5 0 1 0 0\n1 8 5 0 2 0 1\n2 5 10 0 1 1 2\n3 1 5 0 1 0 1\n' >"$1/BLANK.DAT"
  printf '##0\n#set flag(1)\n##1\n[\x88\x61\x90\x61] hi\nLine.\n#set flag(3)\n##3\n#map ROOM\n#move 2,2\n' \
    >"$1/BLANK.TLK"
  { repeat_byte 21 0; le16 12; le16 10; repeat_byte 120 1; repeat_byte 120 0; } >"$1/ROOM.MAP"
  printf 'room\n0 1 1 0 1 0 0\n1 8 7 0 1 1 2\n' >"$1/ROOM.DAT"
  printf '##0\nA room.\n' >"$1/ROOM.TLK"
}

# "N HASH" for every present after present FIRST of a --hash output, N counted from there.
frames_after() {
  sed -n 's/^frame \([0-9]*\) \([0-9a-f]\{16\}\)$/\1 \2/p' "$1" |
    awk -v first="$2" '$1 > first { print $1 - first, $2 }'
}

# differential NAME DATA A_KEYS B_KEYS: run A plays to a point with no key held, saves, then
# plays keys K; run B chooses load at the title menu, then plays the same K. Every frame of B
# from the first after the load must equal A's frame at the same distance after the save.
# Leaves the save in $work/NAME-saves/save.sav and the number of frames compared in compared.
differential() {
  local name=$1 data=$2 a_keys=$3 b_keys=$4
  local saves="$work/$name-saves" at_save at_load
  compared=0
  rm -rf "$saves"
  "$rpg" --headless --data "$data" --save-dir "$saves" --input "$a_keys" --hash \
    --record "$work/$name-a.rec" --max-presents 100000 >"$work/$name-a.out" 2>"$work/$name-a.err"
  [ $? -eq 0 ] || { fail "$name: run A: $(cat "$work/$name-a.err")"; return; }
  [ -f "$saves/save.sav" ] || { fail "$name: run A wrote no save"; return; }
  # The save was let in right after a present, so the frame after that present is the first
  # the save goes on to.
  at_save=$(sed -n 's|^@\([0-9]*\)/0 save$|\1|p' "$work/$name-a.rec")
  [ -n "$at_save" ] || { fail "$name: run A's save is not right after a present"; return; }

  "$rpg" --headless --data "$data" --save-dir "$saves" --input "$b_keys" --hash \
    --record "$work/$name-b.rec" --max-presents 100000 >"$work/$name-b.out" 2>"$work/$name-b.err"
  [ $? -eq 0 ] || { fail "$name: run B: $(cat "$work/$name-b.err")"; return; }
  grep -q '^loaded menu ' "$work/$name-b.rec" || { fail "$name: run B did not load"; return; }
  at_load=$(sed -n 's|^@\([0-9]*\)/[0-9]* press Enter$|\1|p' "$work/$name-b.rec" | tail -n 1)

  frames_after "$work/$name-a.out" "$at_save" >"$work/$name-a.frames"
  frames_after "$work/$name-b.out" "$at_load" >"$work/$name-b.frames"
  compared=$(wc -l <"$work/$name-b.frames")
  cmp -s "$work/$name-a.frames" "$work/$name-b.frames" ||
    fail "$name: run B differs from run A after the load: $(diff "$work/$name-a.frames" "$work/$name-b.frames" | head -n 4)"
}

# scene_at_end NAME DATA B_KEYS: the scene run B of differential ends in, and the flags set then,
# as rpgkit shows them: B once more, from the same save, saving just before its last line.
scene_at_end() {
  local name=$1 data=$2 b_keys=$3
  local dir="$work/$name-end"
  mkdir -p "$dir"
  cp "$work/$name-saves/save.sav" "$dir/save.sav"
  { sed '$d' "$b_keys"; echo '@+1 save'; tail -n 1 "$b_keys"; } >"$work/$name-end.keys"
  "$rpg" --headless --data "$data" --save-dir "$dir" --input "$work/$name-end.keys" >/dev/null 2>&1
  "$RPG_BINARY_DIR/tools/rpgkit" save show "$dir/save.sav" | grep -E '^(scene|flags set):'
}
