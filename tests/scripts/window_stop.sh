#!/bin/bash
# The window ends however its run is cut short, on a private X server: SIGINT, SIGTERM and
# SIGHUP end it with 128 + the signal's number and a recording that replays; a lost display
# connection (the window killed, then the X server itself) ends it with status 1 and a message,
# instead of spinning. Each step waits for what the game shows it did, never for a fixed time.
# Skips (77) without Xvfb, xte, xwininfo, xkill or ImageMagick.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/opening_pictures.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7
scale=2 size=640x400
screen_width=1280 screen_height=1024

require_tools xte xwininfo xkill
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

start_window_test
fail() { echo "FAIL: $*"; exit 1; }
# The headless replays load what the window's runs load.
suppress_library_leaks

start_xvfb $screen_width $screen_height

start_window() {  # start_window NAME: the game in a window, recording into NAME.keys; sets window
  recording="$work/$1.keys"
  run_in_window "$rpg" --data "$data" --seed $seed --scale $scale --title rpg --record "$recording"
  rpg_pid=$window_pid
  wait_for_window $size
  # Keys go to the window under the pointer: there is no window manager to give it the focus.
  xte "mousemove $((screen_width / 2)) $((screen_height / 2))"
}

# Enter at the title starts the game; the opening's first page then waits for a key.
for signal in INT TERM HUP; do
  start_window "$signal"
  game_key Return Enter
  kill -"$signal" $rpg_pid
  wait_for_end "the end of the run after SIG$signal"
  [ $run_status -eq $((128 + $(kill -l $signal))) ] || fail "$signal: status $run_status"
  grep -qx "rpg: stopped by SIG$signal" "$work/rpg.err" ||
    fail "$signal: stderr: $(head -c 300 "$work/rpg.err")"
  # The recording replays: its keys end at the opening's first wait, as the run did, and it
  # shows every frame the window showed.
  "$rpg" --headless --data "$data" --replay "$recording" >/dev/null 2>"$work/replay.err"
  status=$?
  identical="rpg: $recording: identical to the recording ("
  [ $status -eq 3 ] && [ "$(head -1 "$work/replay.err")" = "rpg: input script ended" ] &&
    [ "$(sed -n 2p "$work/replay.err" | cut -c1-${#identical})" = "$identical" ] &&
    [ "$(wc -l <"$work/replay.err")" -eq 2 ] ||
    fail "$signal: the replay of the recording ended with $status: $(head -c 300 "$work/replay.err")"
done

# Another client makes the window far larger than can be drawn (no window manager stops it): the
# picture waits, comes back once the window is small again, and the run goes on to its end.
if command -v xdotool >/dev/null; then
  opening_picture 0 "$work/title.png"
  start_window huge
  xdotool windowsize "$window" 40000 40000
  expect_said "^rpg: warning: the window is 40000 x 40000, more than 16384 a side can be drawn" \
    "the warning of the huge window"
  xdotool windowsize "$window" 640 400
  expect_picture "$window" "$work/title.png" "the title back in the window made small again"
  kill -TERM $rpg_pid
  wait_for_end "the end of the huge window's run"
  [ $run_status -eq 143 ] ||
    fail "the huge window: status $run_status: $(head -c 300 "$work/rpg.err")"
fi

lost="rpg: the display connection was lost (the display server ended or the window was killed)"
start_window killed
xkill -id "$window" >/dev/null
wait_for_end "the end of the run whose window was killed"
[ $run_status -eq 1 ] || fail "the killed window: status $run_status"
[ "$(cat "$work/rpg.err")" = "$lost" ] ||
  fail "the killed window: stderr: $(head -c 300 "$work/rpg.err")"

start_window server_gone
stop_xvfb
wait_for_end "the end of the run whose X server ended"
[ $run_status -eq 1 ] || fail "the X server ended: status $run_status"
[ "$(cat "$work/rpg.err")" = "$lost" ] ||
  fail "the X server ended: stderr: $(head -c 300 "$work/rpg.err")"
echo "all checks passed"
