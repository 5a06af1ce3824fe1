#!/bin/bash
# Soak run: the demo game headless under AddressSanitizer, UBSan and leak detection, driven by
# random keys (--monkey) for PRESENTS presents. Passes when the run ends at the present limit
# (status 4) with no sanitizer report, within its time, and with memory that stays flat.
#
#   scripts/soak.sh [PRESENTS [MONKEY_SEED]]     defaults: 1000000 presents, seed 1
#
# BUILD_DIR (default build-asan) is the sanitizer build folder, made here when missing.
# Prints the exit status, the peak memory (/usr/bin/time -v) and the memory sampled over the run.
# A failed run keeps its key recording, so `rpg --replay` shows the same run again.
set -u
presents=${1:-1000000}
monkey_seed=${2:-1}
game_seed=7
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$source_dir/build-asan}
# Memory is flat when the end of the run holds at most this much more than its first fifth.
allowed_growth_kb=4096
allowed_growth_percent=5

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DRPG_SANITIZE=ON -DRPG_BENCH=OFF \
  >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target rpg demo_data >/dev/null || exit 1

work=$(mktemp -d)
keep_work=0
trap '[ $keep_work -eq 1 ] || rm -rf "$work"' EXIT
# The title menu could take the quit item, so a new game is started first; the rest is random.
printf '@5 press Enter\n@+1 release Enter\n' >"$work/start.keys"

# Freed blocks wait in the sanitizer's quarantine (256 MB by default) before they are reused,
# which would look like growth; a small quarantine lets the memory figures show the game's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:quarantine_size_mb=1}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
limit_seconds=$((120 + presents / 100))

/usr/bin/time -v -o "$work/time.txt" timeout "$limit_seconds" \
  "$build/rpg" --headless --data "$build/data" --seed "$game_seed" --input "$work/start.keys" \
  --monkey "$monkey_seed" --max-presents "$presents" --record "$work/run.keys" \
  >"$work/stdout" 2>"$work/stderr" &
time_pid=$!

# Resident memory of the game, once a second, until it ends.
: >"$work/rss.txt"
while kill -0 "$time_pid" 2>/dev/null; do
  for pid in $(pgrep -P "$(pgrep -P "$time_pid" | head -n 1)" 2>/dev/null); do
    sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null >>"$work/rss.txt"
  done
  sleep 1
done
wait "$time_pid"
status=$?

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

events=$(grep -c '^@' "$work/run.keys")
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
seconds=$(sed -n "s/^.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p" "$work/time.txt")
echo "soak: $presents presents, monkey seed $monkey_seed, game seed $game_seed, $events key events"
echo "soak: exit status $status, wall time $seconds, peak memory ${peak_kb} kB"

[ "$status" -eq 4 ] || fail "exit status $status, expected 4 (the present limit)"
[ "$status" -eq 124 ] && fail "no end within $limit_seconds s: a hang"
grep -Eq 'AddressSanitizer|LeakSanitizer|runtime error' "$work/stderr" &&
  fail "sanitizer report: $(grep -E 'ERROR|runtime error' "$work/stderr" | head -n 3)"
[ "$(cat "$work/stderr")" = "present limit reached" ] ||
  fail "unexpected messages: $(head -c 500 "$work/stderr")"
tail -n 5 "$work/stdout" | grep -q '^frame  : ' || fail "no statistics at the end"

samples=$(wc -l <"$work/rss.txt")
if [ "$samples" -ge 5 ]; then
  fifth=$((samples / 5))
  early_kb=$(head -n "$fifth" "$work/rss.txt" | sort -n | tail -n 1)
  late_kb=$(tail -n "$fifth" "$work/rss.txt" | sort -n | tail -n 1)
  echo "soak: resident memory over $samples samples: first fifth at most ${early_kb} kB," \
    "last fifth at most ${late_kb} kB"
  allowed=$((early_kb * allowed_growth_percent / 100))
  [ $allowed -gt $allowed_growth_kb ] || allowed=$allowed_growth_kb
  [ $((late_kb - early_kb)) -le $allowed ] ||
    fail "memory grew from ${early_kb} kB to ${late_kb} kB"
else
  echo "soak: too short for memory samples ($samples); only the peak is reported"
fi

if [ $failures -gt 0 ]; then
  keep_work=1
  echo "soak: the run's keys are in $work/run.keys (replay with --replay, --max-presents $presents)"
  exit 1
fi
echo "soak: passed"
