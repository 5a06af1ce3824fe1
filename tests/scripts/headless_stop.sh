#!/bin/bash
# Every headless run ends: a pending @wait that the game can never reach ends it with status 3
# and the script's line (at once with no key held, after the bounded stretch of presents with a
# key held), and SIGINT, SIGTERM, SIGHUP and SIGPIPE end an endless run with 128 + the signal's number,
# leaving a recording that replays the same frames up to that point.
set -u
source "$(dirname "$0")/lib/demo_run.sh"
guard=60  # seconds before a run that should have ended counts as hung

# The opening, then the village's first page; the game loop runs with no key held.
opening=(Enter Space Space Space Space Space Enter Space)
{
  echo "repeat off"
  echo "@5 press ${opening[0]}"
  echo "@+1 release ${opening[0]}"
  for key in "${opening[@]:1}"; do printf '@wait press %s\n@+1 release %s\n' "$key" "$key"; done
} >"$work/opening.keys"
line=$(($(wc -l <"$work/opening.keys") + 1))

stuck_run() {  # stuck_run NAME EXTRA_LINES EXPECTED_STDERR
  { cat "$work/opening.keys"; printf '%b' "$2"; } >"$work/$1.keys"
  timeout $guard "$rpg" --headless --data "$data" --seed 7 --input "$work/$1.keys" \
    >/dev/null 2>"$work/$1.err"
  local status=$?
  [ $status -eq 3 ] || fail "$1: status $status: $(head -c 300 "$work/$1.err")"
  [ "$(cat "$work/$1.err")" = "$3" ] || fail "$1: stderr: $(head -c 300 "$work/$1.err")"
}
stuck_run no_key_held '@wait press Space\n@wait press Space\n' \
  "rpg: input script: line $line: an @wait event, but no key is held, so no wait can come"
# A held key the game does not use: the player stands (walking could meet someone who talks).
stuck_run key_held '@+1 press A\n@wait press Space\n' \
  "rpg: input script: line $((line + 1)): an @wait event, but no wait came in 42000 presents (ten minutes of game time)"

# An endless run (random keys, no limit) stopped by each signal once it is under way.
for signal in INT TERM HUP PIPE; do
  number=$(kill -l "$signal")
  "$rpg" --headless --data "$data" --seed 7 --input "$work/start.keys" --monkey 5 \
    --record "$work/$signal.keys" --hash >"$work/$signal.out" 2>"$work/$signal.err" &
  pid=$!
  for ((i = 0; i < guard * 10; i++)); do
    events=$(grep -c '^@' "$work/$signal.keys" 2>/dev/null)
    [ "${events:-0}" -gt 20 ] && break
    sleep 0.1
  done
  kill -"$signal" $pid
  for ((i = 0; i < guard * 10; i++)); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "$signal did not end the run"; }
  wait $pid
  status=$?
  [ $status -eq $((128 + number)) ] || fail "$signal: status $status, not $((128 + number))"
  [ "$(cat "$work/$signal.err")" = "rpg: stopped by SIG$signal" ] ||
    fail "$signal: stderr: $(head -c 300 "$work/$signal.err")"

  # The replay ends at the first loop pass after the recorded keys, a few presents before or
  # after the stopped run did; up to the earlier end both show the same frames.
  timeout $guard "$rpg" --headless --data "$data" --replay "$work/$signal.keys" --hash \
    >"$work/$signal.replay" 2>/dev/null
  # The present of the last event that names one ("@wait" events name none).
  last_event=$(sed -n 's/^@\([0-9][0-9]*\).*/\1/p' "$work/$signal.keys" | tail -n 1)
  grep '^frame [0-9]' "$work/$signal.out" >"$work/original"
  grep '^frame [0-9]' "$work/$signal.replay" >"$work/replayed"
  shown=$(wc -l <"$work/original") replayed=$(wc -l <"$work/replayed")
  [ "$replayed" -ge "$last_event" ] ||
    fail "$signal: the replay stopped at present $replayed, before the last recorded event ($last_event)"
  common=$((shown < replayed ? shown : replayed))
  cmp -s <(head -n $common "$work/original") <(head -n $common "$work/replayed") ||
    fail "$signal: the replay shows other frames"
done

# A reader of the hashes that goes away sends SIGPIPE: the run ends as for the signal, its
# recording whole.
timeout $guard bash -c "'$rpg' --headless --data '$data' --seed 7 --input '$work/start.keys' --monkey 5 \
  --record '$work/pipe.keys' --hash 2>'$work/pipe.err' | head -n 1 >/dev/null; exit \${PIPESTATUS[0]}"
status=$?
[ $status -eq 141 ] || fail "a closed stdout pipe: status $status, not 141: $(head -c 300 "$work/pipe.err")"
[ "$(cat "$work/pipe.err")" = "rpg: stopped by SIGPIPE" ] || fail "a closed stdout pipe: stderr: $(head -c 300 "$work/pipe.err")"
timeout $guard "$rpg" --headless --data "$data" --replay "$work/pipe.keys" >/dev/null 2>&1
[ $? -eq 3 ] || fail "a closed stdout pipe: its recording does not replay to its end"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
