#!/bin/bash
# Nothing a user made is lost: one row per case, each giving the command, its exit status, a
# piece of its message and the files that must come out of it byte for byte as they went in.
# Outputs named as inputs, files of the wrong kind, endless inputs, huge numbers, a PNG bomb,
# a full disk and a kill in the middle of a write.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/demo_run.sh"
rpgkit="$RPG_BINARY_DIR/tools/rpgkit"
[ -x "$rpgkit" ] || { echo "skipped: rpgkit is not built"; exit 77; }

# row NAME STATUS MESSAGE [KEPT_FILE...] -- COMMAND...
row() {
  local name=$1 status=$2 message=$3
  shift 3
  local kept=()
  while [ "$1" != -- ]; do kept+=("$1"); shift; done
  shift
  local before=""
  [ ${#kept[@]} -gt 0 ] && before=$(sha256sum "${kept[@]}")
  timeout 60 "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$name: exit $got, expected $status: $(head -c 300 "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$name: no '$message' in: $(head -c 300 "$work/err")"
  if [ ${#kept[@]} -gt 0 ] && [ "$(sha256sum "${kept[@]}")" != "$before" ]; then
    fail "$name: a file that should stay as it was changed"
  fi
  if find "$work" -name '.rpg-write-*' | grep -q .; then
    fail "$name: a temporary file was left behind"
    find "$work" -name '.rpg-write-*' -delete
  fi
}

src="$work/src"
mkdir "$src"
cd "$src" || exit 1
printf '##1\n안녕하세요\n' >s.txt
"$rpgkit" tlk build s.txt -o S.TLK 2>/dev/null
"$rpgkit" fce export "$data/M7.FCE" --palette "$data/RPG.PAL" -o face.png 2>/dev/null
"$rpgkit" pal export "$data/RPG.PAL" -o colours.gpl 2>/dev/null
"$rpgkit" map export "$data/VILLAGE.MAP" --dat "$data/VILLAGE.DAT" -o village.tmx 2>/dev/null
"$rpgkit" spr export "$data/TILE.SPR" -o tiles 2>/dev/null
cp "$data/RPG.PAL" RPG.PAL
cp "$data/M7.FCE" M7.FCE
ln s.txt linked.txt
ln -s s.txt symlinked.txt
printf 'seed 1\n@5 press Enter\n@+1 release Enter\n@+20 press Esc\n' >k.txt
ln -s k.txt keys-link.txt
for f in S.TLK face.png colours.gpl village.tmx tiles/000.png; do [ -s "$f" ] || fail "setup: $f not made"; done

same="is the same file as"
game="$work/game"
cp -r "$data" "$game"
row "tlk build onto its source" 2 "$same the input s.txt" s.txt -- "$rpgkit" tlk build s.txt -o s.txt
row "tlk build onto ./source" 2 "$same the input s.txt" s.txt -- "$rpgkit" tlk build s.txt -o ./s.txt
row "tlk build onto a hard link" 2 "$same the input s.txt" s.txt -- "$rpgkit" tlk build s.txt -o linked.txt
row "tlk build onto a symlink" 2 "$same the input s.txt" s.txt -- "$rpgkit" tlk build s.txt -o symlinked.txt
row "tlk export onto its source" 2 "$same the input" S.TLK -- "$rpgkit" tlk export S.TLK -o ../src/S.TLK
row "fce build onto its source" 2 "$same the input" face.png -- "$rpgkit" fce build face.png -o face.png
row "fce export onto its palette" 2 "$same --palette" RPG.PAL M7.FCE -- "$rpgkit" fce export M7.FCE --palette RPG.PAL -o RPG.PAL
row "pal build onto its source" 2 "$same the input" colours.gpl -- "$rpgkit" pal build colours.gpl -o colours.gpl
row "spr build onto its sheet" 2 "$same the input" tiles/000.png -- "$rpgkit" spr build tiles/000.png --cell 16x16 -o tiles/000.png
row "map build -o its source" 2 "$same the input" village.tmx -- "$rpgkit" map build village.tmx -o village.tmx
row "map build --dat its source" 2 "$same the input" village.tmx -- "$rpgkit" map build village.tmx -o V.MAP --dat village.tmx
row "map build -o and --dat one file" 2 "-o V.MAP $same --dat V.MAP" village.tmx -- "$rpgkit" map build village.tmx -o V.MAP --dat V.MAP
cp "$data/VILLAGE.MAP" V_attr.png
row "map export's attribute image over its input" 2 "the attribute image $src/V_attr.png $same the input V_attr.png" V_attr.png -- "$rpgkit" map export V_attr.png -o V.tmx
row "map export -o its --tileset" 2 "-o village.tmx $same --tileset village.tmx" village.tmx -- "$rpgkit" map export "$data/VILLAGE.MAP" --tileset village.tmx -o village.tmx
[ -e V.MAP ] && fail "map build -o and --dat one file: V.MAP was written"
# Outputs into the folders a command reads: every file there is an input.
row "pack -o a file of the folder it packs" 2 "-o $game/RPG.PAL $same $game/RPG.PAL in the input folder" "$game/RPG.PAL" -- \
  "$rpgkit" pack "$game" -o "$game/RPG.PAL"
row "pack -o a new file inside the folder it packs" 2 "lies inside the input folder $game, which goes into it whole" -- \
  "$rpgkit" pack "$game" -o "$game/game.zip"
[ -e "$game/game.zip" ] && fail "pack -o inside its folder: the zip was written"
row "spr build -o a PNG of its folder" 2 "-o tiles/000.png $same tiles/000.png in the input folder" tiles/000.png -- \
  "$rpgkit" spr build tiles -o tiles/000.png
cp "$data/TILE.SPR" tiles/001.png
row "spr export onto its own bank" 2 "the image tiles/001.png $same the input tiles/001.png: refused, nothing was written" \
  tiles/001.png tiles/000.png -- "$rpgkit" spr export tiles/001.png -o tiles
rm tiles/001.png
row "rpg --record its --input" 2 "--record k.txt $same --input k.txt" k.txt -- "$rpg" --headless --data "$data" --input k.txt --record k.txt
row "rpg --record its --replay" 2 "$same --replay" k.txt -- "$rpg" --headless --data "$data" --replay k.txt --record keys-link.txt
# Every output of rpg against every file the run reads: the data folder's, the save folder's,
# the save named by --load, the settings file.
row "rpg --record a palette of the data folder" 2 "--record $game/RPG.PAL $same $game/RPG.PAL in the data folder" "$game/RPG.PAL" -- \
  "$rpg" --headless --data "$game" --input k.txt --record "$game/RPG.PAL"
row "rpg --record a talk script of the data folder" 2 "$same $game/BLANK.TLK in the data folder" "$game/BLANK.TLK" -- \
  "$rpg" --headless --data "$game" --input k.txt --record "$game/BLANK.TLK"
mkdir saves && cp "$data/RPG.PAL" saves/save.sav && cp saves/save.sav loaded.sav
row "rpg --load S --record S" 2 "--record loaded.sav $same --load loaded.sav" loaded.sav -- \
  "$rpg" --headless --data "$data" --load loaded.sav --record loaded.sav
row "rpg --record the save of --save-dir" 2 "--record saves/save.sav $same saves/save.sav in the save folder" saves/save.sav -- \
  "$rpg" --headless --data "$data" --input k.txt --save-dir saves --record saves/save.sav
printf 'scale = 2\n' >my.ini
row "rpg --record its --config" 2 "--record my.ini $same --config my.ini" my.ini -- \
  "$rpg" --headless --data "$data" --config my.ini --input k.txt --record my.ini
row "rpg --write-config its --config" 2 "--write-config my.ini $same --config my.ini" my.ini -- \
  "$rpg" --config my.ini --write-config my.ini
row "rpg --write-config a palette of the data folder" 2 "--write-config $game/RPG.PAL $same $game/RPG.PAL in the data folder" "$game/RPG.PAL" -- \
  "$rpg" --data "$game" --write-config "$game/RPG.PAL"
mkfifo unread.fifo
row "rpg --record a FIFO nobody reads" 2 "unread.fifo: a FIFO (named pipe) that nobody reads: refused" -- \
  "$rpg" --headless --data "$data" --input k.txt --record unread.fifo
row "rpg --record onto a full device" 2 "/dev/full: cannot be written (No space left on device)" -- \
  "$rpg" --headless --data "$data" --input k.txt --record /dev/full
# What goes to stdout is checked as a file is.
row "rpg --hash onto a full device" 1 "stdout: cannot be written (No space left on device)" -- \
  bash -c "'$rpg' --headless --data '$data' --input k.txt --hash >/dev/full"
row "rpg --hash onto a closed stdout" 1 "stdout: cannot be written (Bad file descriptor)" -- \
  bash -c "'$rpg' --headless --data '$data' --input k.txt --hash >&-"
row "rpgkit check's report onto a full device" 1 "rpgkit check: stdout: cannot be written (No space left on device)" -- \
  bash -c "'$rpgkit' check --data '$data' BLANK >/dev/full"
row "rpg --help onto a full device" 1 "stdout: cannot be written (No space left on device)" -- \
  bash -c "'$rpg' --help >/dev/full"
# A save named by --load that cannot be read fails the run, as a damaged one does.
head -c 70000 /dev/zero >huge.sav
row "rpg --load of a save over the size limit" 1 "huge.sav: 70000 bytes, more than 65536 bytes, the most a save file holds" -- \
  "$rpg" --headless --data "$data" --input k.txt --load huge.sav
# A save folder that cannot be made says why; there was no previous save to keep.
# The playthrough up to its arrival in the village, then a save there.
playthrough="$RPG_SOURCE_DIR/assets/playthrough.keys"
arrived=$(grep -n '^# The signpost' "$playthrough" | cut -d: -f1)
{ head -n $((arrived - 2)) "$playthrough"; printf '@+200 save\n@+30 press Esc\n'; } >save.keys
row "a save folder that cannot be made" 0 "k.txt/saves: the save folder cannot be made (Not a directory): the game was not saved" -- \
  "$rpg" --headless --data "$data" --input save.keys --save-dir k.txt/saves
grep -q "previous save is kept" "$work/err" && fail "a save folder that cannot be made: a previous save is said to be kept"

# Files of the wrong kind and endless inputs: refused by name and kind, never a hang.
bad="$work/bad"
cp -r "$data" "$bad"
rm "$bad/RPG.PAL" "$bad/TILE.SPR" "$bad/SPRITE.SPR"
mkfifo "$bad/RPG.PAL"
row "palette is a FIFO" 1 "RPG.PAL: is a FIFO (named pipe), not a file" -- "$rpg" --headless --data "$bad" --input k.txt
rm "$bad/RPG.PAL" && cp "$data/RPG.PAL" "$bad/RPG.PAL"
ln -s /dev/zero "$bad/TILE.SPR"
row "bank is /dev/zero" 1 "TILE.SPR: is a device, not a file" -- "$rpg" --headless --data "$bad" --input k.txt
rm "$bad/TILE.SPR" && cp "$data/TILE.SPR" "$bad/TILE.SPR"
mkdir "$bad/SPRITE.SPR"
row "bank is a folder" 1 "SPRITE.SPR: is a folder, not a file" -- "$rpg" --headless --data "$bad" --input k.txt
head -c 20000000 /dev/zero >"$bad/big.spr"
rmdir "$bad/SPRITE.SPR" && mv "$bad/big.spr" "$bad/SPRITE.SPR"
row "bank larger than any bank" 1 "SPRITE.SPR: 20000000 bytes, more than" -- "$rpg" --headless --data "$bad" --input k.txt
mkdir keys-folder
row "key script is a folder" 2 "keys-folder: is a folder, not a file" -- "$rpg" --headless --data "$data" --input keys-folder
row "key script is /dev/zero" 2 "/dev/zero: is a device, not a file" -- "$rpg" --headless --data "$data" --input /dev/zero
mkfifo endless.fifo
(cat /dev/zero >endless.fifo 2>/dev/null &)
row "key script piped endlessly" 2 "endless.fifo: more than 67108864 bytes, the most a key script holds" -- \
  "$rpg" --headless --data "$data" --input endless.fifo
# rpgkit reads regular files only: a FIFO nobody writes to would block it for ever.
row "tlk source is a FIFO" 1 "endless.fifo: is a FIFO (named pipe), not a file" -- "$rpgkit" tlk build endless.fifo -o E.TLK
row "save show of a FIFO" 1 "endless.fifo: is a FIFO (named pipe), not a file" -- "$rpgkit" save show endless.fifo
row "tlk source piped endlessly" 1 "/dev/stdin: is a FIFO (named pipe), not a file" -- \
  bash -c "cat /dev/zero 2>/dev/null | '$rpgkit' tlk build /dev/stdin -o E.TLK"
row "a piped key script plays" 3 "input script ended" -- bash -c "cat k.txt | '$rpg' --headless --data '$data' --input /dev/stdin"

# A long value is cut in the message, with its length.
printf '@%sx press Esc\n' "$(head -c 100000 /dev/zero | tr '\0' 9)" >long-token.txt
row "a 100 KB token in a key script" 2 "...' (100002 bytes) (expected @N" -- "$rpg" --headless --data "$data" --input long-token.txt
[ "$(wc -c <"$work/err")" -lt 400 ] || fail "a 100 KB token in a key script: the message holds $(wc -c <"$work/err") bytes"
row "a 100 KB option of rpgkit" 2 "rpgkit tlk: unknown option '-$(head -c 59 /dev/zero | tr '\0' x)...' (100001 bytes)" -- \
  "$rpgkit" tlk build "-$(head -c 100000 /dev/zero | tr '\0' x)" -o X.TLK
[ "$(wc -c <"$work/err")" -lt 400 ] || fail "a 100 KB option of rpgkit: the message holds $(wc -c <"$work/err") bytes"

# Numbers at the end of the range: checked, never wrapped.
# (That @+9223372036854775807 never falls due is KeyFeedTest.ARelativeEventOfTheLargestLongNeverFallsDue.)
printf '@+9223372036854775808 press Esc\n' >past.txt
row "@+ past the largest long" 2 "past.txt:1: bad time" -- "$rpg" --headless --data "$data" --input past.txt
sed 's/<object id="\([0-9]*\)"/<object id="99999999999999999999"/' village.tmx >bad-id.tmx
row "tmx object id past 64 bits" 1 "bad-id.tmx:" -- "$rpgkit" map build bad-id.tmx -o B.MAP

# Nesting without end: each reader stops at a depth of its own, before the stack runs out.
python3 -c "print('{\"width\":1,\"height\":1,\"tilewidth\":16,\"tileheight\":16,\"layers\":[' + '{\"type\":\"group\",\"layers\":[' * 50000 + ']}' * 50000 + ']}')" >deep.tmj
row "tmj of group layers 50000 deep" 1 "deep.tmj: not a Tiled JSON map: nested more than 144 levels deep" -- \
  "$rpgkit" map build deep.tmj -o D.MAP
python3 -c "print('<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">' + '<group>' * 200 + '</group>' * 200 + '</map>')" >deep.tmx
row "tmx of group layers 200 deep" 1 "deep.tmx:1: group layers nested more than 64 deep" -- "$rpgkit" map build deep.tmx -o D.MAP
# The sides of a .MAP are signed 16-bit numbers: 65535 is too large, not -1.
python3 -c "import sys; sys.stdout.buffer.write(bytes(21) + (1).to_bytes(2, 'little') + (65535).to_bytes(2, 'little') + bytes(4))" >TALL.MAP
row "a map of 1 x 65535 cells" 1 "TALL.MAP: map size 1x65535 is more than 32767 a side" -- "$rpgkit" map export TALL.MAP -o T.tmx

# A file written again keeps its permissions and its hard links.
cp S.TLK private.TLK && chmod 600 private.TLK && ln private.TLK private-link.TLK
printf '##1\nanother line\n' >other.txt
"$rpgkit" tlk build other.txt -o private.TLK 2>/dev/null || fail "rewrite of a 600 file failed"
[ "$(stat -c %a private.TLK)" = 600 ] || fail "a 600 file became $(stat -c %a private.TLK) when written again"
[ "$(stat -c %i private.TLK)" = "$(stat -c %i private-link.TLK)" ] && ! cmp -s private.TLK S.TLK ||
  fail "a hard link was split when its file was written again"

# A PNG bomb: 1 bit per pixel, 65536 x 65536, refused from its header with little memory.
python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
row = b'\0' * (1 + 65536 // 8)
idat = zlib.compressobj(9)
packed = b''.join(idat.compress(row * 1024) for _ in range(64)) + idat.flush()
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 65536, 65536, 1, 3, 0, 0, 0)) +
       chunk(b'PLTE', b'\0\0\0\xff\xff\xff') + chunk(b'IDAT', packed) + chunk(b'IEND', b''))
open('bomb.png', 'wb').write(png)
PY
limit_memory=""
ldd "$rpgkit" | grep -q libasan || limit_memory="ulimit -v 1000000;"
row "PNG bomb" 1 "bomb.png: 65536 x 65536 pixels, more than" -- bash -c "$limit_memory '$rpgkit' pal build bomb.png -o BOMB.PAL"

# A full disk: a small tmpfs where the test may mount one, else a preloaded write() that fails
# for the temporary file alone.
shim="$RPG_BINARY_DIR/tests/libfail_writes.so"
[ -f "$shim" ] || fail "the write shim $shim is not built"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
full="$work/full"
mkdir "$full"
seq 1 200000 | sed 's/^/말씀 /' >"$work/long.txt"
sed -i '1i ##1' "$work/long.txt"
# The good files the writes must leave as they are.
stock_full_disk() {
  mkdir -p "$full/frames" "$full/bank"
  cp S.TLK "$full/S.TLK" && cp face.png "$full/frames/frame-000001.png" && cp tiles/000.png "$full/bank/000.png"
}
# SAFE_FILES_NO_MOUNT=1 tries the fallback where mounting is allowed.
if [ -z "${SAFE_FILES_NO_MOUNT:-}" ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  trap 'umount "$full"; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
  stock_full_disk
  cat /dev/zero >"$full/filler" 2>/dev/null
  on_full_disk=()
else
  stock_full_disk
  on_full_disk=(env RPG_FAIL_WRITES=full LD_PRELOAD="$shim")
fi
row "tlk build on a full disk" 1 "S.TLK: cannot be written (No space left on device)" "$full/S.TLK" -- \
  "${on_full_disk[@]}" "$rpgkit" tlk build "$work/long.txt" -o "$full/S.TLK"
row "map build on a full disk" 1 "cannot be written (No space left on device)" "$full/S.TLK" -- \
  "${on_full_disk[@]}" "$rpgkit" map build village.tmx -o "$full/S.TLK"
row "spr export on a full disk" 1 "000.png: cannot be written" "$full/bank/000.png" -- \
  "${on_full_disk[@]}" "$rpgkit" spr export "$data/TILE.SPR" -o "$full/bank"
row "frames on a full disk" 1 "frame-000001.png: cannot be written" "$full/frames/frame-000001.png" -- \
  "${on_full_disk[@]}" "$rpg" --headless --data "$data" --input k.txt --frames "$full/frames"

# kill -9 in the middle of a write: the old file survives byte for byte.
cp S.TLK kept.TLK
rm -f "$work/mark"
RPG_FAIL_WRITES=stall RPG_FAIL_WRITES_MARK="$work/mark" LD_PRELOAD="$shim" "$rpgkit" tlk build "$work/long.txt" -o kept.TLK 2>/dev/null &
writer=$!
for ((i = 0; i < 600; i++)); do [ -e "$work/mark" ] && break; sleep 0.1; done
[ -e "$work/mark" ] || fail "kill -9: the write never started"
kill -9 "$writer"
wait "$writer" 2>/dev/null
cmp -s S.TLK kept.TLK || fail "kill -9 in the middle of a write: the old file did not survive"
# A killed writer cannot remove its temporary file; the next write into the folder does.
find . -maxdepth 1 -name ".rpg-write-$writer-*" | grep -q . || fail "kill -9: no temporary file of the killed writer"
"$rpgkit" tlk build s.txt -o after-kill.TLK 2>/dev/null || fail "the write after the kill failed"
find . -maxdepth 1 -name '.rpg-write-*' | grep -q . && fail "a killed writer's temporary file was not removed by the next write"
find "$work" -name '.rpg-write-*' -delete

# An unreadable talk script is not an empty one.
unreadable="$work/unreadable"
cp -r "$data" "$unreadable"
rm "$unreadable/BLANK.TLK" && mkdir "$unreadable/BLANK.TLK"
row "talk script is a folder" 3 "warning: BLANK.TLK: is a folder, not a file" -- \
  "$rpg" --headless --data "$unreadable" --input "$work/start.keys"

row "rpgkit check of a talk script that is a folder" 1 "BLANK.TLK: warning: the game cannot read it" -- \
  "$rpgkit" check --data "$unreadable" BLANK

[ "$failures" = 0 ] && echo "all cases passed"
exit $((failures != 0))
