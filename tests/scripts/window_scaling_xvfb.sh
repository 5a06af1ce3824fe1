#!/bin/bash
# The title menu in a real window on a private X server, without a window manager and with one
# (openbox): resized to several sizes and shapes, the window shows the picture only in whole-
# factor blocks, centred on black, and shrunk back it is the headless frame pixel for pixel;
# Alt+Enter fills the screen the same way and a second Alt+Enter gives back the window exactly
# as it was. Each step waits for the window to show it, never for a fixed time. Skips (77)
# without Xvfb, xdotool, xte, xwininfo, xprop or ImageMagick.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/opening_pictures.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7
title=rpg-scaling-test
screen_width=1280 screen_height=1024
sizes=(900x600 1000x500 700x900 641x401 1100x700)

require_tools xdotool xte xwininfo xprop
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

start_window_test
wm_pid=""
stop_all() {
  [ -n "$rpg_pid" ] && kill -KILL "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  rpg_pid="" wm_pid=""
  stop_xvfb
}
trap 'stop_all; end_window_test' EXIT
fail() { echo "FAIL${setting:+ ($setting)}: $*"; exit 1; }

expected="$work/title.png"
opening_picture 0 "$expected"

geometry() {  # geometry WINDOW: "X Y WIDTH HEIGHT" of its inside, on the screen
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
wait_for_size() {  # wait_for_size WINDOW WIDTH HEIGHT
  wait_for "the window to become $2 x $3" has_size "$@"
}
has_size() {
  local g
  g=($(geometry "$1"))
  wait_detail="it is ${g[2]:-?} x ${g[3]:-?}"
  [ "${g[2]:-}" = "$2" ] && [ "${g[3]:-}" = "$3" ]
}
wait_for_geometry() {  # wait_for_geometry WINDOW "X Y WIDTH HEIGHT"
  wait_for "the window at $2" has_geometry "$@"
}
has_geometry() {
  wait_detail="it is at $(geometry "$1")"
  [ "$(geometry "$1")" = "$2" ]
}

# True when a shot of the window is the picture at the largest whole factor for its size,
# centred, black around it, every block of factor x factor pixels one colour, and the blocks
# the headless frame's pixels.
whole_factor_picture() {  # whole_factor_picture SHOT WIDTH HEIGHT
  local shot=$1 width=$2 height=$3 factor x y
  factor=$((width / 320 < height / 200 ? width / 320 : height / 200))
  x=$(((width - 320 * factor) / 2)) y=$(((height - 200 * factor) / 2))
  "$convert" "$shot" -crop "$((320 * factor))x$((200 * factor))+$x+$y" +repage "$work/inside.png"
  "$convert" "$work/inside.png" -sample 320x200 "$work/small.png"
  "$convert" "$work/small.png" -sample "$((320 * factor))x$((200 * factor))" "$work/blocks.png"
  [ "$(differing_pixels "$work/inside.png" "$work/blocks.png")" = "0" ] || return 1
  [ "$(differing_pixels "$work/small.png" "$expected")" = "0" ] || return 1
  # Everything outside the picture is black.
  [ "$("$convert" "$shot" -fill black -draw "rectangle $x,$y,$((x + 320 * factor - 1)),$((y + 200 * factor - 1))" \
    -format '%[fx:maxima]' info:)" = "0" ]
}
expect_whole_factor_picture() {  # expect_whole_factor_picture WINDOW WIDTH HEIGHT
  wait_for "$2 x $3 to show the picture in whole-factor blocks" shows_whole_factor_picture "$@"
  echo "ok${setting:+ ($setting)}: $2 x $3 shows whole-factor blocks of the frame, centred on black"
}
shows_whole_factor_picture() {
  grab_window "$1" "$work/shot.png" && whole_factor_picture "$work/shot.png" "$2" "$3"
}

alt_enter() {
  xte "keydown Alt_L" "key Return" "keyup Alt_L"
}

# The game's window of rpg_pid, found by its title once it has its first size.
titled_window() {
  window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && [ "$(geometry "$window" | cut -d' ' -f3)" = 640 ]
}
wm_is_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Keys typed before the window manager has given the window the focus go to another.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

for setting in "no window manager" openbox; do
  start_xvfb $screen_width $screen_height
  if [ "$setting" = openbox ]; then
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    wait_for "openbox to manage the screen" wm_is_running
  fi
  run_in_window "$rpg" --data "$data" --seed $seed --scale 2 --title "$title"
  rpg_pid=$window_pid
  wait_for "a 640 x 400 window titled $title" titled_window
  expect_whole_factor_picture "$window" 640 400

  for size in "${sizes[@]}"; do
    width=${size%x*} height=${size#*x}
    xdotool windowsize "$window" "$width" "$height"
    wait_for_size "$window" "$width" "$height"
    expect_whole_factor_picture "$window" "$width" "$height"
  done

  # Keys go to the window under the pointer when no window manager gives it the focus.
  before=$(geometry "$window")
  read -r x y width height <<<"$before"
  xte "mousemove $((x + width / 2)) $((y + height / 2))"
  if [ "$setting" = openbox ]; then
    xdotool windowactivate "$window" 2>/dev/null
    wait_for "the focus on the window" has_focus "$window"
  fi
  alt_enter
  wait_for_size "$window" $screen_width $screen_height
  expect_whole_factor_picture "$window" $screen_width $screen_height
  alt_enter
  wait_for_geometry "$window" "$before"
  expect_whole_factor_picture "$window" "$width" "$height"
  echo "ok ($setting): Alt+Enter twice gives back the window at $before"
  stop_all
done
echo "all checks passed"
