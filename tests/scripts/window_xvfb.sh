#!/bin/bash
# The demo in a real window on a private X server, typed at as a person would: the window at 3x,
# shrunk back to 320 x 200, must match the headless frame of the same moment pixel for pixel, at
# the title menu and at every wait of the opening up to the village's first page; then Esc ends
# the program normally. Skips (77) without Xvfb, xte or ImageMagick.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7
scale=3
width=$((320 * scale)) height=$((200 * scale))
screen_width=1280 screen_height=1024
timeout=$xvfb_timeout

require_tools xte
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }

start_window_test

fail() { echo "FAIL: $*"; exit 1; }

# The headless frames: the title, then the picture at each wait of the opening. A script that
# answers the first K waits ends at the next one, so its last present is that wait's picture.
title_and_opening_keys=(Enter Space Space Space Space Space Enter)
headless_frame() {  # headless_frame K OUT: the picture after the first K keys
  local k=$1 out=$2 keys="$work/keys-$1.txt" presents i
  {
    echo "repeat off"
    for ((i = 0; i < k; i++)); do
      if ((i == 0)); then echo "@1 press ${title_and_opening_keys[0]}"
      else echo "@wait press ${title_and_opening_keys[i]}"; fi
      echo "@+1 release ${title_and_opening_keys[i]}"
    done
    # The title alone: one harmless event keeps it on screen for a second present.
    ((k == 0)) && echo "@2 release Enter"
  } >"$keys"
  presents=$("$rpg" --headless --data "$data" --seed $seed --input "$keys" --hash 2>/dev/null |
    grep -c '^frame [0-9]')
  "$rpg" --headless --data "$data" --seed $seed --input "$keys" --frames "$work/headless-$k" \
    --shot "$presents" >/dev/null 2>&1
  mv "$work/headless-$k/frame-$(printf %06d "$presents").png" "$out" ||
    fail "no headless frame after $k keys"
}
moments=$((${#title_and_opening_keys[@]} + 1))
for ((k = 0; k < moments; k++)); do headless_frame $k "$work/expected-$k.png"; done

start_xvfb $screen_width $screen_height
run_in_window env XDG_DATA_HOME="$work/xdg" "$rpg" --data "$data" --seed $seed --scale $scale --title rpg
rpg_pid=$window_pid

# The window's id, by its title; without xwininfo the window is where SDL centres it.
window=""
for ((i = 0; i < timeout * 10; i++)); do
  kill -0 $rpg_pid 2>/dev/null || fail "rpg ended early: $(cat "$work/rpg.err")"
  if command -v xwininfo >/dev/null; then
    window=$(xwininfo -root -tree 2>/dev/null |
      awk -v size="${width}x${height}" '/"rpg"/ && index($0, size "+") { print $1; exit }')
    [ -n "$window" ] && break
  else
    sleep 2 && break
  fi
  sleep 0.1
done
command -v xwininfo >/dev/null && [ -z "$window" ] && fail "no ${width}x${height} window appeared"
# Keys go to the window under the pointer: there is no window manager to give it the focus.
xte "mousemove $((screen_width / 2)) $((screen_height / 2))"

# A grab that the X server never answers (seen on a loaded machine) is a missed shot, not a hang.
shot() {  # shot OUT: the window's picture, shrunk to 320 x 200
  local raw="$work/raw.png"
  if [ -n "$window" ]; then
    grab_window "$window" "$raw" || return 1
  else
    timeout 10 "$import" -window root -crop "${width}x${height}+$(((screen_width - width) / 2))+$(((screen_height - height) / 2))" \
      +repage "$raw" 2>/dev/null || return 1
  fi
  "$convert" "$raw" -sample 320x200 "$1"
}

# Waits until the window holds still on the expected picture: two shots a moment apart that
# both match it. A still picture on the way there (a delay) only keeps the wait going.
expect_picture() {  # expect_picture K WHAT
  local k=$1 what=$2 expected="$work/expected-$1.png" last="" deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    kill -0 $rpg_pid 2>/dev/null || fail "rpg ended before $what: $(cat "$work/rpg.err")"
    if shot "$work/shot-a.png"; then
      last=$(differing_pixels "$work/shot-a.png" "$expected")
      if [ "$last" = "0" ]; then
        sleep 0.3
        shot "$work/shot-b.png" && [ "$(differing_pixels "$work/shot-b.png" "$expected")" = "0" ] &&
          { echo "ok: $what matches the headless frame"; return 0; }
      fi
    fi
    sleep 0.2
  done
  fail "$what: the window never matched the headless frame ($last pixels differ at the end)"
}

# A person's key press: down, held a moment (less than the typematic delay), up.
type_key() {
  local key=$1
  [ "$key" = Enter ] && key=Return
  [ "$key" = Space ] && key=space
  [ "$key" = Esc ] && key=Escape
  xte "keydown $key" "usleep 150000" "keyup $key"
}

expect_picture 0 "the title menu"
for ((k = 1; k < moments; k++)); do
  type_key "${title_and_opening_keys[k - 1]}"
  expect_picture $k "the picture after ${title_and_opening_keys[k - 1]} (key $k)"
done

# The village's first page answered, the game loop runs. F5 asks for a save, made between two
# frames once the panel has closed, into the game's folder under XDG_DATA_HOME; the message names
# the game as its GAME.TXT does.
type_key Space
type_key F5
for ((i = 0; i < timeout * 10; i++)); do
  saves=$(ls "$work/xdg/rpg/"*/save.sav 2>/dev/null)
  # The file is in place a moment before its line is written.
  [ -n "$saves" ] && grep -q "^rpg: $saves: game saved (Baram Village)$" "$work/rpg.err" && break
  sleep 0.1
done
[ -n "$saves" ] || fail "F5 saved nothing: $(cat "$work/rpg.err")"
grep -q "^rpg: $saves: game saved (Baram Village)$" "$work/rpg.err" || fail "no word of the save: $(cat "$work/rpg.err")"
echo "ok: F5 saved the game as $saves"

# Esc ends it the normal way. Keys during the panel's closing are not the game loop's, so Esc is
# typed again until it is seen.
for ((i = 0; i < timeout; i++)); do
  type_key Esc
  sleep 1
  kill -0 $rpg_pid 2>/dev/null || break
done
kill -0 $rpg_pid 2>/dev/null && fail "rpg did not end after Esc"
wait $rpg_pid
status=$?
rpg_pid=""
[ $status -eq 0 ] || fail "rpg ended with status $status after Esc: $(cat "$work/rpg.err")"
grep -q '^frame  : [1-9]' "$work/rpg.out" || fail "no game-loop frames in the statistics"
echo "all checks passed"
