# Sourced by the window tests: a private X server, the game's window on it, and shots of the
# window. The sourcing script sets work (a scratch folder) and fail, and calls stop_xvfb when
# it ends, or has start_window_test do both.
import=/usr/bin/import
convert=/usr/bin/convert
compare=/usr/bin/compare
xvfb_pid=""
xvfb_timeout=90  # seconds for the server, the window and each picture, on a busy machine

require_tools() {  # require_tools TOOL...: skips (77) the test without one of them
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  for tool in "$import" "$convert" "$compare"; do
    [ -x "$tool" ] || { echo "SKIP: $tool (ImageMagick) is not installed"; exit 77; }
  done
}

# A private X server on a display number it picks itself, so parallel runs never collide.
start_xvfb() {  # start_xvfb WIDTH HEIGHT [XVFB OPTION...]
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp "${@:3}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i
  for ((i = 0; i < xvfb_timeout * 10; i++)); do
    [ -s "$work/display" ] && break
    kill -0 $xvfb_pid 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_VIDEODRIVER=x11
  # The window's settings come from the test alone, never from a user's file.
  export XDG_CONFIG_HOME="$work/settings"
}

# A scratch folder in work, and at the end, however the test ends, the game of rpg_pid and the
# X server stopped and the folder removed.
start_window_test() {
  work=$(mktemp -d)
  rpg_pid=""
  trap end_window_test EXIT
  trap 'exit 1' INT TERM HUP
}
end_window_test() {
  [ -n "$rpg_pid" ] && kill "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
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

# The id of the game's window of this size, by its title (empty if none appeared while the
# game ran); needs xwininfo.
find_window() {  # find_window PID WIDTHxHEIGHT [TITLE]
  local i id title=${3:-rpg}
  for ((i = 0; i < xvfb_timeout * 10; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    id=$(xwininfo -root -tree 2>/dev/null |
      awk -v size="$2" -v title="\"$title\"" 'index($0, title) && index($0, size "+") { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
}

# Keys typed before the window is shown go nowhere.
wait_until_shown() {  # wait_until_shown WINDOW
  local deadline=$((SECONDS + xvfb_timeout))
  until xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    ((SECONDS < deadline)) || fail "the window was never shown"
    sleep 0.1
  done
}

# Waits until FILE holds COUNT lines matching PATTERN, written by the program PID as it runs.
expect_lines() {  # expect_lines PID FILE PATTERN COUNT WHAT
  local deadline=$((SECONDS + xvfb_timeout))
  while ((SECONDS < deadline)); do
    (($(grep -c -- "$3" "$2" 2>/dev/null) >= $4)) && return 0
    kill -0 "$1" 2>/dev/null || fail "rpg ended before $5: $(cat "$work/rpg.err")"
    sleep 0.05
  done
  fail "$5: not in $(basename "$2") after ${xvfb_timeout}s"
}

# Waits until the game of rpg_pid has said a line matching PATTERN on its stderr.
expect_said() { expect_lines "$rpg_pid" "$work/rpg.err" "$1" 1 "$2"; }  # expect_said PATTERN WHAT

# A grab that the X server never answers (seen on a loaded machine) is a missed shot, not a hang.
grab_window() {  # grab_window WINDOW OUT
  timeout 10 "$import" -window "$1" "$2" 2>/dev/null
}
differing_pixels() { "$compare" -metric AE "$1" "$2" null: 2>&1; }
