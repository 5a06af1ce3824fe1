#!/bin/bash
# Regenerates tests/e2e/playthrough.hashes, the frame hashes of the demo's scripted playthrough
# at its checkpoints, and playthrough.LANG.hashes, those of the demo's translations, after a
# deliberate change to the art or the game; prints every checkpoint that moved, old hash against
# new. Then the sample game's, tests/e2e/lantern-*.hashes.
#   scripts/update-golden.sh [BUILD_DIR]      (default: build)
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" 2>/dev/null && pwd) || { echo "no build folder: ${1:-build}" >&2; exit 2; }
golden="$source_dir/tests/e2e/playthrough.hashes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target test_e2e demo_data sample_data rpgkit >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; echo "the build failed" >&2; exit 1; }

export RPG_SOURCE_DIR="$source_dir" RPG_BINARY_DIR="$build"
# Hashes of a run that misses its story are no reference: the other playthrough checks first.
if ! "$build/tests/test_e2e" --gtest_filter='Playthrough.*:-Playthrough.Frames*' >"$work/checks.log" 2>&1; then
  cat "$work/checks.log" >&2
  echo "the playthrough fails its story checks; the golden file is left as it was" >&2
  exit 1
fi
RPG_WRITE_GOLDEN="$work/new" "$build/tests/test_e2e" \
  --gtest_filter='Playthrough.Frames*' >"$work/hashes.log" 2>&1
[ -s "$work/new" ] || { cat "$work/hashes.log" >&2; echo "no hashes were written" >&2; exit 1; }

# "N HASH" per checkpoint, for a join on the present's number.
checkpoints() { sed -n 's/^frame \([0-9]*\) \([0-9a-f]*\).*/\1 \2/p' "$1" 2>/dev/null | sort -k1,1; }
for new in "$work"/new "$work"/new.*; do
  suffix=${new#"$work/new"}
  golden="$source_dir/tests/e2e/playthrough${suffix}.hashes"
  checkpoints "$golden" >"$work/old.list"
  checkpoints "$new" >"$work/new.list"
  join -a1 -a2 -e '(none)' -o 0,1.2,2.2 "$work/old.list" "$work/new.list" | sort -n |
    awk -v file="$(basename "$golden")" '$2 != $3 { printf "%s: frame %s: %s -> %s\n", file, $1, $2, $3; moved++ }
         END { printf "%s: %d checkpoint(s) moved\n", file, moved }'
  cp "$new" "$golden"
  echo "wrote $golden"
done

# The sample game's branches, by the test that checks them; its story checks come first there.
cp "$source_dir"/tests/e2e/lantern-*.hashes "$work/" 2>/dev/null
RPG_WRITE_GOLDEN=1 bash "$source_dir/tests/scripts/sample_playthrough.sh" >"$work/sample.log" 2>&1 ||
  { cat "$work/sample.log" >&2; echo "the sample's playthrough fails its story checks" >&2; exit 1; }
for branch in a b; do
  checkpoints "$work/lantern-$branch.hashes" >"$work/old.list"
  checkpoints "$source_dir/tests/e2e/lantern-$branch.hashes" >"$work/new.list"
  join -a1 -a2 -e '(none)' -o 0,1.2,2.2 "$work/old.list" "$work/new.list" | sort -n |
    awk -v b="$branch" '$2 != $3 { printf "lantern-%s frame %s: %s -> %s\n", b, $1, $2, $3; moved++ }
         END { printf "lantern-%s: %d checkpoint(s) moved\n", b, moved }'
done
