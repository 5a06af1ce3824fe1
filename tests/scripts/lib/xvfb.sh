# Sourced by the window tests: a private X server, the game's window on it, shots of the window,
# and the waits for what the game has done. The sourcing script sets work (a scratch folder) and
# fail, which must end the test, and calls stop_xvfb when it ends, or has start_window_test do
# both. A busy machine only makes a wait longer: no wait is for a fixed time.
import=/usr/bin/import
convert=/usr/bin/convert
compare=/usr/bin/compare
xvfb_pid=""
rpg_pid=""
xvfb_timeout=90  # seconds for the server, the window and each thing waited for, on a busy machine

require_tools() {  # require_tools TOOL...: skips (77) the test without one of them
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  for tool in "$import" "$convert" "$compare"; do
    [ -x "$tool" ] || { echo "SKIP: $tool (ImageMagick) is not installed"; exit 77; }
  done
}

# Polls COMMAND until it succeeds, for xvfb_timeout seconds at most. Fails naming WHAT when the
# time runs out, or when the game of rpg_pid (if one runs) ends without it; a check may leave in
# wait_detail what it saw last, for the message.
wait_for() {  # wait_for WHAT COMMAND...
  local what=$1 deadline=$((SECONDS + xvfb_timeout))
  shift
  wait_detail=""
  until "$@"; do
    if [ -n "$rpg_pid" ] && ! kill -0 "$rpg_pid" 2>/dev/null; then
      "$@" && return 0
      fail "rpg ended before $what: $(cat "$work/rpg.err" 2>/dev/null)"
    fi
    ((SECONDS < deadline)) || fail "waited ${xvfb_timeout}s for $what${wait_detail:+: $wait_detail}"
    sleep 0.05
  done
}

# A private X server on a display number it picks itself, so parallel runs never collide. A key
# held while the test waits for the game never repeats by itself.
start_xvfb() {  # start_xvfb WIDTH HEIGHT [XVFB OPTION...]
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -ardelay 60000 "${@:3}" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for "a display number from Xvfb" xvfb_has_started
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_VIDEODRIVER=x11
  # The window's settings come from the test alone, never from a user's file.
  export XDG_CONFIG_HOME="$work/settings"
}
xvfb_has_started() {
  [ -s "$work/display" ] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  return 1
}

# A scratch folder in work, and at the end, however the test ends, the game of rpg_pid and the
# X server stopped and the folder removed. The game is killed outright: one that hangs may never
# look at its stop signals.
start_window_test() {
  work=$(mktemp -d)
  rpg_pid=""
  trap end_window_test EXIT
  trap 'exit 1' INT TERM HUP
}
end_window_test() {
  [ -n "$rpg_pid" ] && kill -KILL "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}

stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# In a sanitizer build: the D-Bus and Mesa libraries that SDL opens keep allocations to the end,
# which are theirs to free, and the speech service's client loses a message of its own when it
# finds no service; the full stacks let the suppressions find those libraries.
suppress_library_leaks() {
  printf 'leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:libspeechd.so\n' >"$work/leaks.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp:fast_unwind_on_malloc=0"
}

run_in_window() {  # run_in_window COMMAND...: in the background, its pid in window_pid
  ( suppress_library_leaks; exec "$@" >"$work/rpg.out" 2>"$work/rpg.err" ) &
  window_pid=$!
}

# Waits for the window of the game of rpg_pid, of this size and title, and puts its id in
# window; then until it is shown, since keys typed before that go nowhere. Needs xwininfo.
wait_for_window() {  # wait_for_window WIDTHxHEIGHT [TITLE]
  wait_for "a $1 window titled ${2:-rpg}" has_window "$1" "${2:-rpg}"
  wait_for "the window to be shown" window_is_shown
}
has_window() {
  window=$(xwininfo -root -tree 2>/dev/null |
    awk -v size="$1" -v title="\"$2\"" 'index($0, title) && index($0, size "+") { print $1; exit }')
  [ -n "$window" ]
}
window_is_shown() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Waits until FILE holds COUNT lines matching PATTERN, written by the game of rpg_pid as it runs.
expect_lines() { wait_for "$4 in $(basename "$1")" holds_lines "$@"; }  # FILE PATTERN COUNT WHAT
holds_lines() { (($(lines_matching "$2" "$1") >= $3)); }
# The lines of FILE matching PATTERN; 0 while FILE is not yet written.
lines_matching() { grep -c -- "$1" "$2" 2>/dev/null || [ -e "$2" ] || echo 0; }  # PATTERN FILE

# Waits until the game of rpg_pid has said a line matching PATTERN on its stderr.
expect_said() { expect_lines "$work/rpg.err" "$1" 1 "$2"; }  # expect_said PATTERN WHAT

# The game's keys, typed through the window while the game of rpg_pid records into recording. A
# slow or busy machine reads keys typed in a row all at one poll, and the game sees a key's press
# and release let in at the same present as no key at all: each half waits until the recording
# has it.
press_game_key() {  # press_game_key XKEY NAME: NAME as the recording names it
  local pressed
  pressed=$(lines_matching " press $2\$" "$recording")
  xte "keydown $1"
  expect_lines "$recording" " press $2\$" $((pressed + 1)) "the press of $2"
}
release_game_key() {  # release_game_key XKEY NAME
  local released
  released=$(lines_matching " release $2\$" "$recording")
  xte "keyup $1"
  expect_lines "$recording" " release $2\$" $((released + 1)) "the release of $2"
}
game_key() { press_game_key "$1" "$2" && release_game_key "$1" "$2"; }  # game_key XKEY NAME

# Waits until the game of rpg_pid has ended, and puts its exit status in run_status.
wait_for_end() {  # wait_for_end WHAT
  wait_for "$1" run_has_ended
  wait "$rpg_pid"
  run_status=$?
  rpg_pid=""
}
run_has_ended() { ! kill -0 "$rpg_pid" 2>/dev/null; }

# Esc held until the game of rpg_pid ends (a tap while a panel closes is not the game loop's,
# which looks at the keys held), then its status must be 0.
end_with_esc() {
  xte "keydown Escape"
  wait_for_end "the end of the run after Esc"
  xte "keyup Escape"
  [ $run_status -eq 0 ] || fail "rpg ended with status $run_status: $(cat "$work/rpg.err")"
}

# A grab that the X server never answers (seen on a loaded machine) is a missed shot, not a hang.
grab_window() {  # grab_window WINDOW OUT
  timeout 10 "$import" -window "$1" "$2" 2>/dev/null
}
differing_pixels() { "$compare" -metric AE "$1" "$2" null: 2>&1; }

# Waits until the window holds still on the picture EXPECTED (320 x 200): two shots a moment
# apart, shrunk to the game's size, that both match it. A still picture on the way there (a
# delay) only keeps the wait going.
expect_picture() {  # expect_picture WINDOW EXPECTED WHAT
  wait_for "$3 in the window" window_holds_picture "$1" "$2"
  echo "ok: $3 matches the headless frame"
}
window_holds_picture() {
  shows_picture "$1" "$2" || return 1
  sleep 0.3
  shows_picture "$1" "$2"
}
shows_picture() {  # shows_picture WINDOW EXPECTED
  grab_window "$1" "$work/grab.png" && "$convert" "$work/grab.png" -sample 320x200 "$work/shot.png" ||
    return 1
  local differing
  differing=$(differing_pixels "$work/shot.png" "$2")
  wait_detail="$differing pixels differ from the headless frame at the end"
  [ "$differing" = 0 ]
}
