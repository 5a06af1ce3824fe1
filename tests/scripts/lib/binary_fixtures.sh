# Sourced by the script tests that make data files byte by byte.
bytes() { for b in "$@"; do printf "\\x$(printf %02x "$b")"; done; }
le16() { bytes $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
repeat_byte() { head -c "$1" /dev/zero | tr '\0' "\\$(printf %03o "$2")"; }

# An image bank of COUNT images of WIDTH x HEIGHT, image i in colour FIRST_COLOUR + i.
write_bank() {
  local file=$1 width=$2 height=$3 count=$4 first_colour=$5 i
  local record=$((4 + width * height))
  {
    repeat_byte 13 0
    le16 "$count"
    for ((i = 0; i < count; i++)); do le32 $((15 + 4 * count + i * record)); done
    for ((i = 0; i < count; i++)); do
      le16 $((width - 1)); le16 $((height - 1))
      repeat_byte $((width * height)) $((first_colour + i))
    done
  } >"$file"
}

# The files every game needs, into FOLDER: a palette, two fonts, the banks, one portrait.
write_game_basics() {
  local folder=$1 i
  for ((i = 0; i < 256; i++)); do bytes $((i % 64)) $((i / 4 % 64)) $((63 - i % 64)); done >"$folder/RPG.PAL"
  repeat_byte 4096 85 >"$folder/ENGLISH.FNT"
  repeat_byte 11520 85 >"$folder/HANGUL.FNT"
  write_bank "$folder/TILE.SPR" 16 16 2 20
  write_bank "$folder/SPRITE.SPR" 16 24 8 40
  { le16 8; le16 8; repeat_byte 64 60; } >"$folder/W5.FCE"
}
