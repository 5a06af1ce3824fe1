#!/bin/bash
# The demo saved in the village and loaded from the title menu: the loaded run goes on frame for
# frame as the saving run went on, through the signpost's and Gana's talks, the wandering
# villagers, the walk into the elder's house and his talk there.
set -u
source "$(dirname "$0")/lib/demo_run.sh"
source "$(dirname "$0")/lib/save_runs.sh"
keys="$RPG_SOURCE_DIR/assets/playthrough.keys"

# Run A: the playthrough up to the arrival in the village, where it waits with no key held,
# then a save where the playthrough waits, then the playthrough on to the elder's second talk.
arrived=$(grep -n '^# The signpost' "$keys" | cut -d: -f1)
left_house=$(grep -n '^# Out through the doorway' "$keys" | cut -d: -f1)
[ "$(sed -n "$((arrived - 1))p" "$keys")" = "@+200 release Esc" ] || fail "the playthrough changed"
sed -n "${arrived},$((left_house - 1))p" "$keys" >"$work/k.keys"
echo '@+30 press Esc' >>"$work/k.keys"
{ head -n $((arrived - 2)) "$keys"; echo '@+200 save'; cat "$work/k.keys"; } >"$work/a.keys"
# Run B: another seed (the save brings the generator back), the load item, then the same keys.
{ printf 'seed 8\nrepeat off\n@5 press Down\n@+1 release Down\n@+5 press Enter\n'; cat "$work/k.keys"; } >"$work/b.keys"

differential demo "$data" "$work/a.keys" "$work/b.keys"
[ "$compared" -gt 2000 ] || fail "only $compared frames compared"
grep -q '^@wait press Space$' "$work/demo-b.rec" || fail "no talk after the load"
# B ends in the elder's house, having been given the errand there (flag 4).
ending=$(scene_at_end demo "$data" "$work/b.keys")
[ "$ending" = "$(printf 'scene: HOUSE\nflags set: 1 2 3 4')" ] || fail "run B ended elsewhere: $ending"

[ $failures -eq 0 ] && echo "all checks passed ($compared frames after the load)"
exit $((failures > 0))
