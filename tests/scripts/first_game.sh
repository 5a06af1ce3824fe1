#!/bin/bash
# docs/first-game.md as a reader follows it: its blocks marked "sh tutorial" run in order, in one
# shell, in an empty folder, with the built programs on PATH and the built demo as the demo. The
# last block plays the result headless; every command must succeed.
set -u
if [ ! -x "$RPG_BINARY_DIR/tools/rpgkit" ] || [ ! -f "$RPG_BINARY_DIR/data/RPG.PAL" ]; then
  echo "skipped: rpgkit or the demo data is not built in $RPG_BINARY_DIR"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^```sh tutorial$/ { inside = 1; next } /^```$/ { inside = 0; next } inside { print }' \
  "$RPG_SOURCE_DIR/docs/first-game.md" >"$work/tutorial.sh"
[ -s "$work/tutorial.sh" ] || { echo "FAIL: no tutorial blocks found"; exit 1; }
(cd "$work" && PATH="$RPG_BINARY_DIR:$RPG_BINARY_DIR/tools:$PATH" DEMO="$RPG_BINARY_DIR/data" \
  bash -e -o pipefail "$work/tutorial.sh") >"$work/out" 2>&1
status=$?
if [ $status -ne 0 ]; then
  cat "$work/out"
  echo "FAIL: the tutorial's commands stopped with status $status"
  exit 1
fi
grep -qx "rpgkit check: 2 scenes, no warnings" "$work/out" ||
  { cat "$work/out"; echo "FAIL: no clean summary from rpgkit check"; exit 1; }
echo "tutorial: $(grep -c . "$work/tutorial.sh") lines run, the game played to its end"
