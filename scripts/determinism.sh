#!/bin/bash
# Determinism: a long monkey run of the demo game is recorded with its frame hashes, then the
# recording is replayed twice; all three runs must show the same frames. The recorded run must
# also load every scene of the demo, which the debugger checks when gdb is installed.
#
#   scripts/determinism.sh [PRESENTS [MONKEY_SEED]]     defaults: 100000 presents, seed 1
#
# BUILD_DIR (default build) is a build folder with debug information, made here when missing.
set -u
presents=${1:-100000}
monkey_seed=${2:-1}
game_seed=7
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$source_dir/build}

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target rpg demo_data >/dev/null || exit 1
rpg="$build/rpg"
data="$build/data"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The title menu could take the quit item, so a new game is started first; the rest is random.
printf '@5 press Enter\n@+1 release Enter\n' >"$work/start.keys"
options=(--headless --data "$data" --max-presents "$presents" --hash)

"$rpg" "${options[@]}" --seed "$game_seed" --input "$work/start.keys" --monkey "$monkey_seed" \
  --record "$work/run.keys" >"$work/recorded" 2>"$work/err"
status=$?
[ $status -eq 4 ] || fail "the recorded run ended with status $status: $(head -c 300 "$work/err")"
frames=$(grep -c '^frame [0-9]* [0-9a-f]*$' "$work/recorded")
distinct=$(grep '^frame [0-9]* [0-9a-f]*$' "$work/recorded" | cut -d' ' -f3 | sort -u | wc -l)
events=$(grep -c '^@' "$work/run.keys")
echo "determinism: $frames frames ($distinct distinct), $events recorded key events"
[ "$frames" -ge "$presents" ] || fail "only $frames frames"

# The recorded run went on to the present limit after its last key, where a replay would end at
# the next loop pass; a key that never falls due holds the replay to the same limit.
echo '@2147483647 release Esc' >>"$work/run.keys"
for replay in 1 2; do
  if [ $replay -eq 1 ] && command -v gdb >/dev/null; then
    # The debugger notes every map the replay loads; the program's output goes to its file.
    cat >"$work/scenes.gdb" <<EOF
set pagination off
break load_map_file
commands
silent
printf "scene %s\n", name
continue
end
run ${options[*]} --replay $work/run.keys >$work/replay1 2>$work/replay_err1
EOF
    gdb -q -batch -x "$work/scenes.gdb" "$rpg" >"$work/gdb.txt" 2>&1
  else
    "$rpg" "${options[@]}" --replay "$work/run.keys" >"$work/replay$replay" 2>"$work/replay_err$replay"
  fi
  cmp -s "$work/recorded" "$work/replay$replay" ||
    fail "replay $replay differs from the recorded run: $(cmp "$work/recorded" "$work/replay$replay")"
done

if [ -f "$work/gdb.txt" ]; then
  loaded=$(sed -n 's/^scene \(.*\)$/\1/p' "$work/gdb.txt" | tr a-z A-Z | sort | uniq -c | tr -s ' ')
  echo "determinism: maps loaded (times, name):" $loaded
  for map in "$data"/*.MAP; do
    name=$(basename "$map")
    grep -qi "^scene $name\$" "$work/gdb.txt" || fail "the run never loads $name"
  done
else
  echo "determinism: gdb is not installed, so the scenes the run loads are not checked"
fi

[ $failures -eq 0 ] && echo "determinism: passed"
exit $((failures > 0))
