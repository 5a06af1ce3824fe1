#!/bin/bash
# A short monkey run of the demo game: random keys for 20000 presents end at the present limit
# (status 4) with nothing on stderr but that (under the sanitizers in the sanitizer build), and
# the recording of the run replays to the same frames.
set -u
source "$(dirname "$0")/lib/demo_run.sh"
presents=20000

run() { "$rpg" --headless --data "$data" --seed 7 --max-presents "$presents" --hash "$@"; }

run --input "$work/start.keys" --monkey 3 --record "$work/run.keys" >"$work/out1" 2>"$work/err1"
status=$?
[ $status -eq 4 ] || fail "the monkey run ended with status $status: $(head -c 500 "$work/err1")"
[ "$(cat "$work/err1")" = "rpg: present limit reached" ] || fail "stderr: $(head -c 500 "$work/err1")"
grep -q "^frame $presents " "$work/out1" || fail "no hash for present $presents"
events=$(grep -c '^@' "$work/run.keys")
[ "$events" -gt $((presents / 20)) ] || fail "only $events key events in $presents presents"

# The recorded run went on to the present limit after its last key, where a replay would end at
# the next loop pass; a key that never falls due holds the replay to the same limit.
echo '@2147483647 release Esc' >>"$work/run.keys"
run --replay "$work/run.keys" >"$work/out2" 2>"$work/err2"
status=$?
[ $status -eq 4 ] || fail "the replay ended with status $status"
cmp -s "$work/out1" "$work/out2" || fail "the replay shows other frames than the monkey run"

# Another seed gives another run; Esc among the keys ends it the normal way.
run --input "$work/start.keys" --monkey 4 >"$work/out3" 2>/dev/null
cmp -s "$work/out1" "$work/out3" && fail "monkey seeds 3 and 4 gave the same frames"
"$rpg" --headless --data "$data" --seed 7 --input "$work/start.keys" --monkey 3 --monkey-esc \
  >"$work/out4" 2>"$work/err4"
status=$?
[ $status -eq 0 ] || fail "a monkey pressing Esc ended with status $status: $(head -c 300 "$work/err4")"

"$rpg" --headless --data "$data" --monkey-esc >/dev/null 2>"$work/err5"
[ $? -eq 2 ] && grep -q -- '--monkey-esc needs --monkey' "$work/err5" || fail "--monkey-esc alone"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
