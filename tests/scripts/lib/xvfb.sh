# Sourced by the window tests: a private X server and a way to find the game's window on it.
# The caller sets work (a scratch folder) and timeout (seconds), and defines fail.

# A private X server on a display number it picks itself, so parallel runs never collide; sets
# xvfb_pid and exports DISPLAY, with SDL held to its X11 driver.
start_xvfb() {  # start_xvfb WIDTH HEIGHT
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i
  for ((i = 0; i < timeout * 10; i++)); do
    [ -s "$work/display" ] && break
    kill -0 $xvfb_pid 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_VIDEODRIVER=x11
}

# The id of the game's window of this size, by its title (empty if none appeared while the
# game ran); needs xwininfo.
find_window() {  # find_window PID WIDTHxHEIGHT
  local i id
  for ((i = 0; i < timeout * 10; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    id=$(xwininfo -root -tree 2>/dev/null | awk -v size="$2" '/"rpg"/ && index($0, size "+") { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
}

# In a sanitizer build: the D-Bus and Mesa libraries that SDL opens keep allocations to the end,
# which are theirs to free; the full stacks let the suppressions find those libraries.
printf 'leak:libdbus-1.so\nleak:libGLX_mesa.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp:fast_unwind_on_malloc=0"
