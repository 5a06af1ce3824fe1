# Sourced by the script tests that play the demo headless: the game, its data, a scratch
# folder removed on exit, a failure counter, and a key script that starts a new game (the title
# menu could otherwise take the quit item).
data="$RPG_BINARY_DIR/data"
if [ ! -f "$data/BLANK.MAP" ]; then
  echo "skipped: the demo data has not been built in $data"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
printf '@5 press Enter\n@+1 release Enter\n' >"$work/start.keys"
