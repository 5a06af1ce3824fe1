#!/bin/bash
# The demo in a real window on a private X server, typed at as a person would: the window at 3x,
# shrunk back to 320 x 200, must match the headless frame of the same moment pixel for pixel, at
# the title menu and at every wait of the opening up to the village's first page; then Esc ends
# the program normally. Each key waits for the game to take the one before, never for a fixed
# time. Skips (77) without Xvfb, xte, xwininfo or ImageMagick.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/opening_pictures.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7
scale=3
width=$((320 * scale)) height=$((200 * scale))
screen_width=1280 screen_height=1024

require_tools xte xwininfo
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

start_window_test

fail() { echo "FAIL: $*"; exit 1; }

moments=$((${#opening_keys[@]} + 1))
for ((k = 0; k < moments; k++)); do opening_picture $k "$work/expected-$k.png"; done

start_xvfb $screen_width $screen_height
recording="$work/window.keys"
run_in_window env XDG_DATA_HOME="$work/xdg" "$rpg" --data "$data" --seed $seed --scale $scale \
  --title rpg --record "$recording"
rpg_pid=$window_pid
wait_for_window ${width}x${height}
# Keys go to the window under the pointer: there is no window manager to give it the focus.
xte "mousemove $((screen_width / 2)) $((screen_height / 2))"

# A person's key, each half once the game has taken the one before: a wait for Enter held (the
# caption's) misses a press and release let in together.
xkey() { case $1 in Enter) echo Return ;; Space) echo space ;; *) echo "$1" ;; esac; }

expect_picture "$window" "$work/expected-0.png" "the title menu"
for ((k = 1; k < moments; k++)); do
  key=${opening_keys[k - 1]}
  game_key "$(xkey $key)" $key
  expect_picture "$window" "$work/expected-$k.png" "the picture after $key (key $k)"
done

# The village's first page answered, the game loop runs. F5 asks for a save, made between two
# frames once the panel has closed, into the game's folder under XDG_DATA_HOME; the message names
# the game as its GAME.TXT does.
game_key space Space
xte "keydown F5" "usleep 150000" "keyup F5"
expect_said ': game saved (Baram Village)$' "the word of the F5 save"
saves=$(ls "$work/xdg/rpg/"*/save.sav 2>/dev/null)
[ -n "$saves" ] || fail "F5 saved nothing: $(cat "$work/rpg.err")"
grep -q "^rpg: $saves: game saved (Baram Village)$" "$work/rpg.err" || fail "no word of the save: $(cat "$work/rpg.err")"
echo "ok: F5 saved the game as $saves"

end_with_esc
grep -q '^frame  : [1-9]' "$work/rpg.out" || fail "no game-loop frames in the statistics"
echo "all checks passed"
