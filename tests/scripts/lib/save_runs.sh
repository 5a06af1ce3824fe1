# Sourced by the save tests; needs rpg, work and fail.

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
