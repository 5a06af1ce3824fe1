#!/bin/bash
# A small scene set played headless from the title to Esc: the statistics block, frame hashes
# that repeat between runs, a run whose key script ends, and a run without its palette.
set -u
source "$(dirname "$0")/lib/scratch.sh"
source "$(dirname "$0")/lib/binary_fixtures.sh"

data="$work/data"
mkdir "$data"
write_game_basics "$data"
# 20 x 13 cells: tile 1, with tile 2 on the top row; all free to walk.
{
  repeat_byte 21 0; le16 20; le16 13
  repeat_byte 20 2; repeat_byte 240 1
  repeat_byte 260 0
} >"$data/BLANK.MAP"
printf 'first scene\n0 5 5 0 1 0 0\n1 8 5 0 2 0 1\n' >"$data/BLANK.DAT"
printf '##0\nHello.\n##1\n[\x88\x61\x90\x61] hi\nLine.\n#set flag(3)\n' >"$data/BLANK.TLK"

# Title, two runs of section 0, a walk to the right into actor 1, its talk, then Esc.
cat >"$work/keys.txt" <<'KEYS'
repeat off
@1 press Enter
@2 release Enter
@wait press Space
@wait press Space
@+3 press Right
@wait release Right
@wait press Space
@+10 press Esc
KEYS

run() { "$rpg" --headless --seed 7 --data "$data" "$@"; }

run --input "$work/keys.txt" --hash >"$work/out1" 2>"$work/err1"
status=$?
[ $status -eq 0 ] || fail "the played run ended with status $status: $(cat "$work/err1")"
run --input "$work/keys.txt" --hash >"$work/out2" 2>"$work/err2"
cmp -s "$work/out1" "$work/out2" || fail "two runs of the same keys differ"

[ "$(head -n 1 "$work/out1")" = " Initializing .. " ] || fail "no greeting line first"
stats=$(grep -v '^frame [0-9][0-9]* ' "$work/out1" | tail -n 6)
rule='*************************************'
[ "$(sed -n 1p <<<"$stats")" = "$rule" ] || fail "first rule: $(sed -n 1p <<<"$stats")"
[ "$(sed -n 6p <<<"$stats")" = "$rule" ] || fail "last rule"
grep -Eq '^second : [0-9]+\.[0-9]{6}$' <<<"$stats" || fail "seconds line: $stats"
grep -Eq '^sec/frame : [0-9]+\.[0-9]{6}$' <<<"$stats" || fail "sec/frame line"
grep -Eq '^frame/sec : [0-9]+\.[0-9]{6}$' <<<"$stats" || fail "frame/sec line"
frames=$(sed -n 's/^frame  : \([0-9]*\)\.000000$/\1/p' <<<"$stats")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "game-loop frames: $stats"

hash_at() { sed -n "s/^frame $2 \([0-9a-f]*\)$/\1/p" "$1"; }
presents=$(grep -c '^frame [0-9][0-9]* ' "$work/out1")
# Title 1; section 0 twice (opening 52, 6 characters, a wait, closing 42); the first picture.
[ "$presents" -gt $((1 + 2 * (52 + 6 + 1 + 42) + 1)) ] || fail "only $presents presents"
for n in 1 30 60 104 $presents; do
  [ -n "$(hash_at "$work/out1" $n)" ] || fail "no hash for present $n"
done
[ "$(hash_at "$work/out1" 1)" != "$(hash_at "$work/out1" 60)" ] || fail "the title and the panel look alike"
[ "$(hash_at "$work/out1" 30)" != "$(hash_at "$work/out1" 60)" ] || fail "the opening does not move"

# A key script that ends while a wait needs a key.
head -n 4 "$work/keys.txt" >"$work/short.txt"
run --input "$work/short.txt" >"$work/out3" 2>"$work/err3"
status=$?
[ $status -eq 3 ] || fail "an ended script gave status $status"
grep -q 'input script ended' "$work/err3" || fail "no 'input script ended' message"
grep -q '^frame  : 0.000000$' "$work/out3" || fail "statistics after an ended script"
grep -q '^sec/frame : 0.000000$' "$work/out3" || fail "no finite sec/frame prints 0"

# A first scene without its map or its actor file stops the program at start-up, before the
# title is ever shown, naming the file and the folder.
for file in BLANK.MAP BLANK.DAT; do
  mv "$data/$file" "$work/$file"
  run --input "$work/keys.txt" --hash >"$work/out5" 2>"$work/err5"
  status=$?
  [ $status -eq 1 ] || fail "a missing $file gave status $status"
  grep -q "^rpg: $file: missing: every game starts with the scene BLANK" "$work/err5" ||
    fail "the message does not name $file: $(cat "$work/err5")"
  grep -qF "rpg: the data folder is $data; give the game's folder with --data DIR" "$work/err5" ||
    fail "a missing $file does not name the data folder: $(cat "$work/err5")"
  grep -q '^frame ' "$work/out5" && fail "the title was shown without $file"
  mv "$work/$file" "$data/$file"
done

# A start-up file that is there but refused is the file's fault: no word of --data.
cp "$data/TILE.SPR" "$work/TILE.SPR"
head -c 10 "$work/TILE.SPR" >"$data/TILE.SPR"
run --input "$work/keys.txt" >"$work/out7" 2>"$work/err7"
[ $? -eq 1 ] || fail "a refused TILE.SPR did not stop the program"
grep -q '^rpg: TILE.SPR' "$work/err7" || fail "the message does not name TILE.SPR: $(cat "$work/err7")"
grep -q -- '--data' "$work/err7" && fail "a refused file's message points at --data: $(cat "$work/err7")"
cp "$work/TILE.SPR" "$data/TILE.SPR"

# Every start-up file that is missing stops the program and is named.
for file in ENGLISH.FNT HANGUL.FNT TILE.SPR SPRITE.SPR; do
  mv "$data/$file" "$work/$file"
  run --input "$work/keys.txt" >"$work/out6" 2>"$work/err6"
  status=$?
  [ $status -eq 1 ] || fail "a missing $file gave status $status"
  grep -q "^rpg: $file" "$work/err6" || fail "the message does not name $file: $(cat "$work/err6")"
  grep -qF "rpg: the data folder is $data; give the game's folder with --data DIR" "$work/err6" ||
    fail "the message does not name the data folder: $(cat "$work/err6")"
  mv "$work/$file" "$data/$file"
done

# Without its palette the program stops before the game.
rm "$data/RPG.PAL"
run --input "$work/keys.txt" >"$work/out4" 2>"$work/err4"
status=$?
[ $status -eq 1 ] || fail "a missing palette gave status $status"
grep -q '^rpg: RPG.PAL' "$work/err4" || fail "the message does not name RPG.PAL: $(cat "$work/err4")"
grep -q 'second :' "$work/out4" && fail "statistics printed after a failed start"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
