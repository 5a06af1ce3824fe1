#!/bin/bash
# The title menu in a real window on a private X server, without a window manager and with one
# (openbox): resized to several sizes and shapes, the window shows the picture only in whole-
# factor blocks, centred on black, and shrunk back it is the headless frame pixel for pixel;
# Alt+Enter fills the screen the same way and a second Alt+Enter gives back the window exactly
# as it was. Skips (77) without Xvfb, xdotool, xte, xwininfo or ImageMagick.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7
title=rpg-scaling-test
screen_width=1280 screen_height=1024
sizes=(900x600 1000x500 700x900 641x401 1100x700)

require_tools xdotool xte xwininfo
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

work=$(mktemp -d)
rpg_pid="" wm_pid=""
stop_all() {
  [ -n "$rpg_pid" ] && kill "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  rpg_pid="" wm_pid=""
  stop_xvfb
}
trap 'stop_all; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAIL${setting:+ ($setting)}: $*"; exit 1; }

# The title picture at 1x: one harmless event keeps it on screen for a second present.
printf 'repeat off\n@2 release Enter\n' >"$work/title.keys"
"$rpg" --headless --data "$data" --seed $seed --input "$work/title.keys" --frames "$work/headless" \
  --shot 2 >/dev/null 2>&1
expected="$work/headless/frame-000002.png"
[ -f "$expected" ] || fail "no headless title frame"

geometry() {  # geometry WINDOW: "X Y WIDTH HEIGHT" of its inside, on the screen
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
wait_for_size() {  # wait_for_size WINDOW WIDTH HEIGHT
  local deadline=$((SECONDS + xvfb_timeout)) g
  while ((SECONDS < deadline)); do
    g=($(geometry "$1"))
    [ "${g[2]:-}" = "$2" ] && [ "${g[3]:-}" = "$3" ] && return 0
    sleep 0.1
  done
  fail "the window never became $2 x $3 (it is ${g[2]:-?} x ${g[3]:-?})"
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
  local deadline=$((SECONDS + xvfb_timeout))
  while ((SECONDS < deadline)); do
    kill -0 $rpg_pid 2>/dev/null || fail "rpg ended: $(cat "$work/rpg.err")"
    if grab_window "$1" "$work/shot.png" && whole_factor_picture "$work/shot.png" "$2" "$3"; then
      echo "ok${setting:+ ($setting)}: $2 x $3 shows whole-factor blocks of the frame, centred on black"
      return 0
    fi
    sleep 0.2
  done
  fail "$2 x $3: the window never showed the picture in whole-factor blocks"
}

alt_enter() {
  xte "keydown Alt_L" "key Return" "keyup Alt_L"
}

for setting in "no window manager" openbox; do
  start_xvfb $screen_width $screen_height
  if [ "$setting" = openbox ]; then
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < xvfb_timeout * 10; i++)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
  run_in_window "$rpg" --data "$data" --seed $seed --scale 2 --title "$title"
  rpg_pid=$window_pid
  window=""
  for ((i = 0; i < xvfb_timeout * 10; i++)); do
    kill -0 $rpg_pid 2>/dev/null || fail "rpg ended early: $(cat "$work/rpg.err")"
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && [ "$(geometry "$window" | cut -d' ' -f3)" = 640 ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled $title appeared"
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
  [ "$setting" = openbox ] && xdotool windowactivate "$window" 2>/dev/null
  alt_enter
  wait_for_size "$window" $screen_width $screen_height
  expect_whole_factor_picture "$window" $screen_width $screen_height
  alt_enter
  deadline=$((SECONDS + xvfb_timeout))
  while [ "$(geometry "$window")" != "$before" ] && ((SECONDS < deadline)); do sleep 0.1; done
  [ "$(geometry "$window")" = "$before" ] ||
    fail "after Alt+Enter twice the window is at $(geometry "$window"), not at $before"
  expect_whole_factor_picture "$window" "$width" "$height"
  echo "ok ($setting): Alt+Enter twice gives back the window at $before"
  stop_all
done
echo "all checks passed"
