#!/bin/bash
# The window's screens on a private X server, typed at as a person would, on the save tests'
# tiny game: three saves through the slot picker (F6), a key held while the backlog (F7) opens
# and let go inside it reaching the game as a release, the title's load item choosing the second
# slot in the picker, and a binding changed on the settings screen (F2) in the settings file. The recordings replayed headless show the loaded game going on
# frame for frame as the saving one did after its save. Skips (77) without Xvfb or xte.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/binary_fixtures.sh"
source "$(dirname "$0")/lib/save_runs.sh"
rpg="$RPG_BINARY_DIR/rpg"
timeout=$xvfb_timeout
require_tools xte

work=$(mktemp -d)
rpg_pid=""
stop() {
  [ -n "$rpg_pid" ] && kill "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() { echo "FAIL: $*"; exit 1; }

data="$work/data"
write_tiny_game "$data"
saves="$work/saves"
start_xvfb 640 480

type_key() { xte "keydown $1" "usleep 120000" "keyup $1"; }
# Waits until the window's stderr holds a line matching PATTERN.
expect_said() {  # expect_said PATTERN WHAT
  local deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    grep -q "$1" "$work/rpg.err" && return 0
    kill -0 $rpg_pid 2>/dev/null || fail "rpg ended before $2: $(cat "$work/rpg.err")"
    sleep 0.1
  done
  fail "$2: never said ($(cat "$work/rpg.err"))"
}
window_run() {  # window_run RECORDING: the game in the window, its pid in rpg_pid
  run_in_window "$rpg" --data "$data" --seed 7 --scale 1 --save-dir "$saves" --record "$1"
  rpg_pid=$window_pid
  [ -n "$(find_window $rpg_pid 320x200 data)" ] || sleep 2
  # Keys go to the window under the pointer: there is no window manager to give it the focus.
  xte "mousemove 320 240"
  sleep 0.5
}
end_run() {  # Esc until the game ends, then its status must be 0
  local i
  for ((i = 0; i < timeout; i++)); do
    type_key Escape
    sleep 0.5
    kill -0 $rpg_pid 2>/dev/null || break
  done
  wait $rpg_pid
  local status=$?
  rpg_pid=""
  [ $status -eq 0 ] || fail "rpg ended with status $status: $(cat "$work/rpg.err")"
}

# Run 1: a new game, a save into each of the first three slots the picker offers.
window_run "$work/one.rec"
type_key Return
sleep 0.5
for slot in 1 2 3; do
  type_key F6
  sleep 0.3
  type_key Return
  expect_said "save-$slot.sav: game saved" "the save into slot $slot"
  if [ $slot = 1 ]; then
    xte "keydown Left" "usleep 300000" "keyup Left"
    sleep 0.5
  elif [ $slot = 2 ]; then
    sleep 1
    # Right held as the backlog opens, let go inside it; Esc inside it closes only the backlog.
    xte "keydown Right" "usleep 300000" "keydown F7" "usleep 100000" "keyup F7" "usleep 300000" \
      "keyup Right" "usleep 300000" "keydown Escape" "usleep 100000" "keyup Escape"
    sleep 1
  fi
done
end_run
for slot in 1 2 3; do [ -f "$saves/save-$slot.sav" ] || fail "no save in slot $slot"; done
order=$(grep -oE '(save slot [0-9]|press Right|release Right|press Esc)' "$work/one.rec" | tr '\n' ,)
[ "$order" = "save slot 1,save slot 2,press Right,release Right,save slot 3,press Esc," ] ||
  fail "run 1 recorded $order"
echo "ok: three slots saved through the picker; Right let go inside the backlog reached the game"

# Run 2: the title's load item opens the picker over three saves; Down and Enter take slot 2.
window_run "$work/two.rec"
type_key Down
sleep 0.3
type_key Return
sleep 0.5
type_key Down
sleep 0.3
type_key Return
sleep 1.5
end_run
grep -q "^loaded menu $(xxd -p "$saves/save-2.sav" | tr -d '\n')\$" "$work/two.rec" ||
  fail "the title's load did not take slot 2: $(grep -c loaded "$work/two.rec") loaded lines"
echo "ok: the title's picker loaded slot 2"

# Run 3: the settings screen (F2) binds Up to W: the line is in the settings file, and none of the
# screen's keys reached the game.
window_run "$work/three.rec"
type_key Return
sleep 0.5
type_key F2
sleep 0.3
for ((i = 0; i < 5; i++)); do type_key Down; sleep 0.1; done
type_key Return
sleep 0.2
type_key w
sleep 0.2
type_key Escape
sleep 0.5
end_run
grep -q '^key-up = W$' "$XDG_CONFIG_HOME/rpg/rpg.ini" 2>/dev/null ||
  fail "the binding is not in the settings file: $(cat "$XDG_CONFIG_HOME/rpg/rpg.ini" 2>&1)"
keys=$(grep -oE '(press|release) [A-Za-z0-9]+' "$work/three.rec" | grep -vE '(press|release) (Enter|Esc)$' | sort -u | tr '\n' ,)
[ -z "$keys" ] || fail "the settings screen's keys reached the game: $keys"
echo "ok: Up bound to W on the settings screen is in the settings file"

# Replayed headless: after the load, run 2 shows what run 1 showed after its second save, up to
# the first key either run let in after that moment.
replay() { "$rpg" --headless --data "$data" --replay "$1" --hash 2>/dev/null; }
replay "$work/one.rec" >"$work/one.out"
replay "$work/two.rec" >"$work/two.out"
at_save=$(sed -n 's|^@\([0-9]*\)/[0-9]* save slot 2$|\1|p' "$work/one.rec")
next_one=$(awk -v at="$at_save" -F'[@/ ]' '/^@[0-9]+\/[0-9]+ (press|release)/ && $2 > at { print $2; exit }' "$work/one.rec")
at_load=$(sed -n 's|^@\([0-9]*\)/[0-9]* press Enter$|\1|p' "$work/two.rec" | tail -n 1)
next_two=$(awk -v at="$at_load" -F'[@/ ]' '/^@[0-9]+\/[0-9]+ press/ && $2 > at { print $2; exit }' "$work/two.rec")
count=$((next_one - at_save < next_two - at_load ? next_one - at_save : next_two - at_load))
[ "$count" -gt 30 ] || fail "only $count frames to compare ($at_save to $next_one, $at_load to $next_two)"
frames_after "$work/one.out" "$at_save" | head -n "$count" >"$work/one.frames"
frames_after "$work/two.out" "$at_load" | head -n "$count" >"$work/two.frames"
cmp -s "$work/one.frames" "$work/two.frames" ||
  fail "after the load the game goes on otherwise: $(diff "$work/one.frames" "$work/two.frames" | head -n 3)"
echo "all checks passed ($count frames after the load equal to those after the save)"
