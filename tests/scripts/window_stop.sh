#!/bin/bash
# The window ends however its run is cut short, on a private X server: SIGINT, SIGTERM and
# SIGHUP end it with 128 + the signal's number and a recording that replays; a lost display
# connection (the window killed, then the X server itself) ends it with status 1 and a message,
# instead of spinning. Skips (77) without Xvfb, xte, xwininfo or xkill.
set -u
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
scale=2 size=640x400
screen_width=1280 screen_height=1024
timeout=90  # seconds for the window to appear and for a run to end, on a busy machine

for tool in Xvfb xte xwininfo xkill; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

work=$(mktemp -d)
xvfb_pid="" rpg_pid=""
stop() {
  [ -n "$rpg_pid" ] && kill -KILL "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/lib/xvfb.sh"
suppress_library_leaks

start_xvfb $screen_width $screen_height

start_window() {  # start_window NAME: the game in a window, recording; sets rpg_pid and window
  "$rpg" --data "$data" --seed 7 --scale $scale --title rpg --record "$work/$1.keys" \
    >"$work/$1.out" 2>"$work/$1.err" &
  rpg_pid=$!
  window=$(find_window $rpg_pid $size)
  [ -n "$window" ] || fail "$1: no $size window appeared: $(cat "$work/$1.err")"
  # Keys go to the window under the pointer: there is no window manager to give it the focus.
  xte "mousemove $((screen_width / 2)) $((screen_height / 2))"
}

# The status of the run, once it has ended; 255 when it went on past the timeout.
end_status() {
  local i
  for ((i = 0; i < timeout * 10; i++)); do kill -0 $rpg_pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $rpg_pid 2>/dev/null; then
    kill -KILL $rpg_pid
    wait $rpg_pid 2>/dev/null
    rpg_pid=""
    return 255
  fi
  wait $rpg_pid
  local status=$?
  rpg_pid=""
  return $status
}

# Enter at the title starts the game; the opening's first page then waits for a key.
for signal in INT TERM HUP; do
  start_window "$signal"
  for ((i = 0; i < timeout; i++)); do
    grep -q 'press Enter' "$work/$signal.keys" 2>/dev/null && break
    xte "keydown Return" "usleep 150000" "keyup Return"
    sleep 1
  done
  grep -q 'release Enter' "$work/$signal.keys" || fail "$signal: the window took no Enter"
  kill -"$signal" $rpg_pid
  end_status
  status=$?
  [ $status -eq $((128 + $(kill -l $signal))) ] || fail "$signal: status $status"
  grep -qx "rpg: stopped by SIG$signal" "$work/$signal.err" ||
    fail "$signal: stderr: $(head -c 300 "$work/$signal.err")"
  # The recording replays: its keys end at the opening's first wait, as the run did, and it
  # shows every frame the window showed.
  "$rpg" --headless --data "$data" --replay "$work/$signal.keys" >/dev/null 2>"$work/replay.err"
  status=$?
  identical="rpg: $work/$signal.keys: identical to the recording ("
  [ $status -eq 3 ] && [ "$(head -1 "$work/replay.err")" = "rpg: input script ended" ] &&
    [ "$(sed -n 2p "$work/replay.err" | cut -c1-${#identical})" = "$identical" ] &&
    [ "$(wc -l <"$work/replay.err")" -eq 2 ] ||
    fail "$signal: the replay of the recording ended with $status: $(head -c 300 "$work/replay.err")"
done

# Another client makes the window far larger than can be drawn (no window manager stops it): the
# picture waits, and the run goes on to its end.
if command -v xdotool >/dev/null; then
  start_window huge
  xdotool windowsize "$window" 40000 40000
  for ((i = 0; i < timeout * 10; i++)); do grep -q "more than 16384 a side" "$work/huge.err" && break; sleep 0.1; done
  xdotool windowsize "$window" 640 400
  sleep 1
  kill -TERM $rpg_pid
  end_status
  status=$?
  [ $status -eq 143 ] || fail "the huge window: status $status: $(head -c 300 "$work/huge.err")"
  grep -q "^rpg: warning: the window is 40000 x 40000, more than 16384 a side can be drawn" "$work/huge.err" ||
    fail "the huge window: stderr: $(head -c 300 "$work/huge.err")"
fi

lost="rpg: the display connection was lost (the display server ended or the window was killed)"
start_window killed
xkill -id "$window" >/dev/null
end_status
status=$?
[ $status -eq 1 ] || fail "the killed window: status $status"
[ "$(cat "$work/killed.err")" = "$lost" ] || fail "the killed window: stderr: $(head -c 300 "$work/killed.err")"

start_window server_gone
kill $xvfb_pid
wait $xvfb_pid 2>/dev/null
xvfb_pid=""
end_status
status=$?
[ $status -eq 1 ] || fail "the X server ended: status $status"
[ "$(cat "$work/server_gone.err")" = "$lost" ] ||
  fail "the X server ended: stderr: $(head -c 300 "$work/server_gone.err")"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
