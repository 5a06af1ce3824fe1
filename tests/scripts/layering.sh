#!/bin/bash
# The game and the platform layer below it know nothing of the host, and rpgkit carries no
# device code: the seam holds in the sources and in the built tool.
set -u
src="$RPG_SOURCE_DIR/src"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for layer in platform input video images text world story save shell files; do
  hits=$(grep -rn '#include "host/' "$src/$layer" 2>/dev/null)
  [ -z "$hits" ] || fail "$layer includes the host: $hits"
done
hits=$(grep -rln '#include "\(shell\|save\|story\|world\|images\|text\|video\|input\)/' "$src/platform")
[ -z "$hits" ] || fail "platform/ includes the game: $hits"

# The game's own tests drive the game through the key feed alone (tests/support/keys_seam.h).
tests="$RPG_SOURCE_DIR/tests"
for layer in platform input video images text world story save shell; do
  hits=$(grep -rn '#include "host/' "$tests/$layer" 2>/dev/null |
    grep -v '#include "host/\(keys\|run_end\|between_frames\)/')
  [ -z "$hits" ] || fail "tests/$layer reach the host beyond its key feed: $hits"
done
hits=$(grep -n '#include "host/' "$tests/support/scene_fixture.h" "$tests/support/keys_seam.h" \
  "$tests/support/keys_seam.cpp" "$tests/support/game_reset.h" |
  grep -v '#include "host/\(keys\|run_end\|between_frames\)/')
[ -z "$hits" ] || fail "the game's test support reaches the host beyond its key feed: $hits"

rpgkit="$RPG_BINARY_DIR/tools/rpgkit"
if [ -x "$rpgkit" ]; then
  symbols=$(nm -C "$rpgkit" | grep -E 'HeadlessDevice|SdlDevice|KeyFeed|DeviceAdapter|SDL_[A-Z]' | head -5)
  [ -z "$symbols" ] || fail "rpgkit carries device code: $symbols"
else
  fail "no rpgkit at $rpgkit"
fi

[ "$failures" -eq 0 ] && echo "layering: the seam holds"
exit $((failures > 0))
