#!/bin/bash
# A short recorded run of the demo game (random keys for 5000 presents) replayed twice: the
# three runs print the same frame hashes, and the picture changes along the way.
set -u
source "$(dirname "$0")/lib/demo_run.sh"
presents=5000
run() { "$rpg" --headless --data "$data" --max-presents "$presents" --hash "$@"; }

run --seed 11 --input "$work/start.keys" --monkey 21 --record "$work/run.keys" >"$work/recorded" 2>/dev/null
[ $? -eq 4 ] || fail "the recorded run did not end at the present limit"
distinct=$(grep '^frame [0-9]* [0-9a-f]*$' "$work/recorded" | cut -d' ' -f3 | sort -u | wc -l)
[ "$distinct" -gt 100 ] || fail "only $distinct distinct frames in $presents presents"
grep -q '^seed 11$' "$work/run.keys" || fail "the recording does not name its seed"
# The recorded run went on to the present limit after its last key, where a replay would end at
# the next loop pass; a key that never falls due holds the replay to the same limit.
echo '@2147483647 release Esc' >>"$work/run.keys"
for replay in 1 2; do
  run --replay "$work/run.keys" >"$work/replay$replay" 2>"$work/replay$replay.err"
  [ $? -eq 4 ] || fail "replay $replay did not end at the present limit"
  cmp -s "$work/recorded" "$work/replay$replay" ||
    fail "replay $replay differs: $(cmp "$work/recorded" "$work/replay$replay")"
  grep -qx "rpg: $work/run.keys: identical to the recording ($presents presents)" "$work/replay$replay.err" ||
    fail "replay $replay does not say it is identical: $(head -c 300 "$work/replay$replay.err")"
done

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
