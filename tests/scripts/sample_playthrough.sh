#!/bin/bash
# The sample game played headless to its end through each branch of its choice: exit status 0,
# the flags of that branch in a save made at the end, and the frame hashes at its checkpoints
# against tests/e2e/lantern-BRANCH.hashes (RPG_WRITE_GOLDEN=1 writes them instead, as
# scripts/update-golden.sh does).
set -u
source "$(dirname "$0")/lib/scratch.sh"
source "$(dirname "$0")/lib/sample_run.sh"
rpgkit="$RPG_BINARY_DIR/tools/rpgkit"
[ -e "$sample_data/GAME.TXT" ] || { echo "FAIL: $sample_data is not built"; exit 1; }

for branch in $sample_branches; do
  mkdir "$work/$branch"
  "$rpg" --headless --hash --data "$sample_data" --input "$(sample_keys $branch)" \
    --save-dir "$work/$branch" >"$work/$branch.out" 2>"$work/$branch.err"
  status=$?
  [ $status -eq 0 ] || fail "branch $branch ended with status $status: $(head -c 400 "$work/$branch.err")"
  grep -q "^rpg: $work/$branch/save.sav: game saved (The Lantern Path)$" "$work/$branch.err" ||
    fail "branch $branch: the save's message does not name the game: $(head -c 300 "$work/$branch.err")"
  flags=$("$rpgkit" save show "$work/$branch/save.sav" 2>&1 | sed -n 's/^flags set: //p')
  [ "$flags" = "$(sample_flags $branch)" ] ||
    fail "branch $branch ends with flags '$flags', not '$(sample_flags $branch)'"
  sample_checkpoints <"$work/$branch.out" >"$work/$branch.checkpoints"
  golden=$(sample_golden $branch)
  if [ "${RPG_WRITE_GOLDEN:-}" = 1 ] && [ $failures -eq 0 ]; then
    { echo "# Frame hashes of samples/lantern/playthrough-$branch.keys, made by scripts/update-golden.sh."
      echo "# The first present (the title picture), every 100th present, and the last present."
      cat "$work/$branch.checkpoints"; } >"$golden"
    continue
  fi
  diff <(grep '^frame' "$golden") "$work/$branch.checkpoints" >"$work/$branch.diff" ||
    fail "branch $branch: checkpoints moved (old < > new):
$(head -n 6 "$work/$branch.diff")"
done
# The two branches part at the choice: their frames differ from there on.
cmp -s "$work/a.checkpoints" "$work/b.checkpoints" && fail "both branches show the same frames"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
