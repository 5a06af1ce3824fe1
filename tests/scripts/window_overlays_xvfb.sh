#!/bin/bash
# The window's screens on a private X server, typed at as a person would, on the save tests'
# tiny game: three saves through the slot picker (F6), a key held while the backlog (F7) opens
# and let go inside it reaching the game as a release, the title's load item choosing the second
# slot in the picker, and a binding changed on the settings screen (F2) in the settings file. The
# recordings replayed headless show the loaded game going on frame for frame as the saving one
# did after its save. Each key waits for what the program shows it took (its stderr, its
# recording), never for a fixed time. Skips (77) without Xvfb or xte.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/binary_fixtures.sh"
source "$(dirname "$0")/lib/save_runs.sh"
rpg="$RPG_BINARY_DIR/rpg"
require_tools xte

start_window_test
fail() { echo "FAIL: $*"; exit 1; }

data="$work/data"
write_tiny_game "$data"
saves="$work/saves"
start_xvfb 640 480

# A release and a press of the same key within 2 ms of each other are one auto-repeat to the
# window's toolkit: taps keep apart.
type_key() { xte "keydown $1" "usleep 120000" "keyup $1" "usleep 50000"; }
window_run() {  # window_run RECORDING: the game in the window, its pid in rpg_pid
  recording=$1
  run_in_window "$rpg" --data "$data" --seed 7 --scale 1 --save-dir "$saves" --record "$recording"
  rpg_pid=$window_pid
  wait_for_window 320x200 data
  # Keys go to the window under the pointer: there is no window manager to give it the focus.
  xte "mousemove 320 240"
}
# Run 1: a new game, a save into each of the first three slots the picker offers. A window key
# opens its screen in the poll that reads it, and the screen takes the keys after it in order, so
# keys for a screen wait for nothing. A save is taken at the top of the game's next frame, after
# the end of any step the player has begun, while the recording has it where it was let in: the
# player stands still for the second, whose frames the load must repeat.
window_run "$work/one.rec"
game_key Return Enter
for slot in 1 2 3; do
  type_key F6
  type_key Return
  expect_said "save-$slot.sav: game saved" "the save into slot $slot"
  if [ $slot = 2 ]; then
    # Right held as the backlog opens, let go inside it; Esc inside it closes only the backlog.
    # The backlog hands the release on, which the game takes once the backlog is closed.
    press_game_key Right Right
    released=$(grep -c ' release Right$' "$recording")
    xte "keydown F7" "usleep 100000" "keyup F7" "usleep 300000" "keyup Right" "usleep 300000" \
      "keydown Escape" "usleep 100000" "keyup Escape"
    expect_lines "$recording" ' release Right$' $((released + 1)) \
      "the release of Right let go in the backlog"
  fi
done
end_with_esc
for slot in 1 2 3; do [ -f "$saves/save-$slot.sav" ] || fail "no save in slot $slot"; done
cmp -s "$saves/save-1.sav" "$saves/save-2.sav" && fail "slots 1 and 2 hold the same save"
order=$(grep -oE '(save slot [0-9]|press Right|release Right|press Esc)' "$work/one.rec" | tr '\n' ,)
[ "$order" = "save slot 1,save slot 2,press Right,release Right,save slot 3,press Esc," ] ||
  fail "run 1 recorded $order"
echo "ok: three slots saved through the picker; Right let go inside the backlog reached the game"

# Run 2: the title's load item opens the picker over three saves; Down and Enter take slot 2. The
# picker opens as the game takes the title's Enter, before it reads the keyboard again.
window_run "$work/two.rec"
game_key Down Down
press_game_key Return Enter
xte "keyup Return"
type_key Down
type_key Return
expect_lines "$recording" '^loaded menu ' 1 "the load from the title's picker"
end_with_esc
grep -q "^loaded menu $(xxd -p "$saves/save-2.sav" | tr -d '\n')\$" "$work/two.rec" ||
  fail "the title's load did not take slot 2: $(grep -c loaded "$work/two.rec") loaded lines"
echo "ok: the title's picker loaded slot 2"

# Run 3: the settings screen (F2) binds Up to W: the line is in the settings file, and none of the
# screen's keys reached the game.
window_run "$work/three.rec"
game_key Return Enter
type_key F2
for ((i = 0; i < 5; i++)); do type_key Down; done
type_key Return
type_key w
type_key Escape
end_with_esc
grep -q '^key-up = W$' "$XDG_CONFIG_HOME/rpg/rpg.ini" 2>/dev/null ||
  fail "the binding is not in the settings file: $(cat "$XDG_CONFIG_HOME/rpg/rpg.ini" 2>&1)"
keys=$(grep -oE '(press|release) [A-Za-z0-9]+' "$work/three.rec" | grep -vE '(press|release) (Enter|Esc)$' | sort -u | tr '\n' ,)
[ -z "$keys" ] || fail "the settings screen's keys reached the game: $keys"
echo "ok: Up bound to W on the settings screen is in the settings file"

# Replayed headless, each recording to its moment and then with no key for a while (a live run
# would give as many frames only as the machine's speed allows): after the load, run 2 shows what
# run 1 showed after its second save.
FRAMES=150
at_save=$(sed -n 's|^@\([0-9]*\)/[0-9]* save slot 2$|\1|p' "$work/one.rec")
at_load=$(sed -n 's|^@\([0-9]*\)/[0-9]* press Enter$|\1|p' "$work/two.rec" | tail -n 1)
replay_from() {  # replay_from NAME LAST_LINE_PATTERN AT: NAME's frames after present AT
  { grep -v '^hashes ' "$work/$1.rec" | sed "/$2/q"; echo "@$(($3 + FRAMES + 1))/1 press Esc"; } \
    >"$work/$1.cut"
  "$rpg" --headless --data "$data" --replay "$work/$1.cut" --hash 2>"$work/$1.replay.err" |
    frames_after /dev/stdin "$3" | head -n $FRAMES >"$work/$1.frames"
  [ "$(wc -l <"$work/$1.frames")" -eq $FRAMES ] ||
    fail "the replay of $1 gave $(wc -l <"$work/$1.frames") frames: $(cat "$work/$1.replay.err")"
}
replay_from one ' save slot 2$' "$at_save"
replay_from two '^loaded menu ' "$at_load"
cmp -s "$work/one.frames" "$work/two.frames" ||
  fail "after the load the game goes on otherwise: $(diff "$work/one.frames" "$work/two.frames" | head -n 3)"
echo "all checks passed ($FRAMES frames after the load equal to those after the save)"
