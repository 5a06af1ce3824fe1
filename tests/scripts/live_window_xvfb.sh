#!/bin/bash
# Live play as a maker starts it, `rpg --sources DIR` in a window on a private X server: the game
# is built into a folder of its own, a script saved while the game runs comes in, commands typed
# on the terminal reach the game (a bad one is said), the recording keeps them, and the folder it
# built into is gone at the end. Skips (77) without Xvfb or xte.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
rpg="$RPG_BINARY_DIR/rpg"
require_tools xte xwininfo
[ -x "$RPG_BINARY_DIR/tools/rpgkit" ] || { echo "SKIP: rpgkit is not built"; exit 77; }

start_window_test
fail() { echo "FAIL: $*"; exit 1; }

# The demo's sources, its first scene without the opening, so the title's new game walks at once.
src="$work/src"
cp -r "$RPG_SOURCE_DIR/assets" "$src"
rm -rf "$src/CMakeLists.txt" "$src/playthrough.keys" "$src/lang"
printf '##0\n##1\nHello.\n' >"$src/scripts/BLANK.txt"
mkdir "$work/tmp"
start_xvfb 640 480
# The terminal the maker types on.
mkfifo "$work/terminal"
exec 7<>"$work/terminal"
# As run_in_window, with the terminal for its input (a command in the background reads nothing
# unless it is told).
(
  suppress_library_leaks
  TMPDIR="$work/tmp" exec "$rpg" --sources "$src" --scale 1 --record "$work/live.keys" <&7 \
    >"$work/rpg.out" 2>"$work/rpg.err"
) &
rpg_pid=$!
wait_for_window 320x200 "Baram Village"
ls -d "$work"/tmp/rpg-live-* >/dev/null 2>&1 || fail "no data folder of its own in $work/tmp"
# Keys go to the window under the pointer: there is no window manager to give it the focus.
xte "mousemove 320 240"
# A busy program reads a press and its release typed in a row at one poll, which the title menu
# takes as no key: Enter is let go once the recording has its press.
xte "keydown Return"
expect_lines "$work/live.keys" ' press Enter$' 1 "the Enter that starts the game"
xte "keyup Return"

echo "flag set 30" >&7
echo "codes on" >&7
echo "flag set three" >&7
expect_said "rpg: warning: typed 'flag set three': expected 'flag set N' or 'flag clear N'" \
  "the bad command"
printf '##0\n##1\nA new line.\n' >"$src/scripts/BLANK.txt"
expect_said "rpg: reloaded BLANK.TLK" "the saved script"

end_with_esc
for line in " flag set 30" " codes on" " reload data"; do
  grep -q -- "$line\$" "$work/live.keys" || fail "the recording lacks '$line': $(grep '^@' "$work/live.keys")"
done
grep -q "^data BLANK.TLK " "$work/live.keys" || fail "the recording lacks the reloaded script"
grep -q "three" "$work/live.keys" && fail "the bad command was recorded"
ls -d "$work"/tmp/rpg-live-* >/dev/null 2>&1 && fail "the data folder it built into is left behind"
echo "ok: built, reloaded, typed commands taken and recorded, its data folder removed"
