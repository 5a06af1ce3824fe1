#!/usr/bin/env bash
# Measures every performance target on this machine and prints the figures:
#   1. the benchmarks, each beside one and two 64000-byte memcpy floors of the same run;
#   2. instructions per game-loop frame (callgrind, the same on every run);
#   3. presents per second of the headless demo playthrough;
#   4. start-up to the first title frame, headless;
#   5. peak memory of the headless playthrough;
#   6. the window's share of one core at 3x under Xvfb: over a fixed replay, and waiting for a key.
# Usage: scripts/perf.sh [BUILD_DIR]   (default build-release; a Release build is made there)
# PERF_SKIP_WINDOW=1 leaves out part 6; PERF_WINDOW_SECONDS sets the wait of part 6 (default 10).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
case "$build" in /*) ;; *) build=$root/$build ;; esac
data=$build/data
rpg=$build/rpg
playthrough=$root/assets/playthrough.keys
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

section() { printf '\n== %s\n' "$1"; }
# Wall-clock seconds of a command, to the microsecond, its output dropped, its status ignored.
wall_seconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }'
}
# The median of numbers given one per line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

section "Release build in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target rpg demo_data \
  bench_video bench_world bench_text bench_game_frame bench_window_present >/dev/null
echo "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

# A fixed replay that stands in the game loop: Enter at the title, then every blocking wait of
# the opening is answered, and the player stands in the village while the wanderers walk.
stand=$work/stand.keys
{
  echo "seed 1"
  echo "@10 tap Enter"
  for _ in $(seq 80); do echo "@wait tap Enter"; done
} >"$stand"
if [ -f "$playthrough" ]; then replay=$playthrough; else replay=$stand; fi
headless=("$rpg" --headless --data "$data" --seed 1)

section "Benchmarks (median of 5 repetitions)"
bench_out=$work/bench.txt
for name in ${PERF_BENCHES:-video world text game_frame}; do
  echo "-- bench_$name"
  "$build/bench/bench_$name" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
    --benchmark_display_aggregates_only=true \
    2>/dev/null | grep -E '_median|^Benchmark|^-' | tee -a "$bench_out"
done
# Benchmark rows read "name_median  TIME ns  CPU ns  ITERATIONS"; the last match wins.
bench_ns() { awk -v n="$1_median" '$1 == n { t = $4 } END { print t }' "$bench_out"; }
frame_ns=$(bench_ns BM_game_loop_frame_village)
floor_ns=$(bench_ns BM_floor_two_memcpy_64000)
awk -v f="$frame_ns" -v m="$floor_ns" 'BEGIN {
  printf "whole game-loop frame: %.0f ns = %.2f x the two-memcpy floor (%.0f ns); target <= 3\n", f, f / m, m }'

section "Instructions per game-loop frame (callgrind, standing in the village)"
# Two runs of the same replay, 3000 presents apart, all of them game-loop frames: the
# difference leaves start-up and the opening out.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "${headless[@]}" --input "$stand" --max-presents "$1" 2>&1 >"$work/stand.out" |
    awk '/Collected :/ { print $NF }' || true
}
frames_drawn() { awk '/^frame  :/ { printf "%d", $3 }' "$work/stand.out"; }
short_ir=$(instructions 3000)
short_frames=$(frames_drawn)
long_ir=$(instructions 6000)
long_frames=$(frames_drawn)
if [ $((long_frames - short_frames)) -ne 3000 ]; then
  echo "warning: only $((long_frames - short_frames)) of the 3000 presents were game-loop frames"
fi
awk -v a="$short_ir" -v b="$long_ir" 'BEGIN {
  printf "%.0f instructions per game-loop frame (%d and %d instructions for 3000 and 6000 presents)\n",
         (b - a) / 3000, a, b }'

section "Headless replay rate ($(basename "$replay"))"
presents=$("${headless[@]}" --input "$replay" --hash 2>/dev/null | grep -c '^frame [0-9]' || true)
runs=()
for _ in 1 2 3 4 5; do runs+=("$(wall_seconds "${headless[@]}" --input "$replay")"); done
wall=$(printf '%s\n' "${runs[@]}" | median)
awk -v p="$presents" -v w="$wall" 'BEGIN {
  printf "%d presents in %.2f ms (median of 5 whole runs, start-up included): %.0f presents/s; target >= 20000\n",
         p, w * 1000, p / w }'

section "Start-up to the first title frame (headless, whole process, median of 21)"
runs=()
for _ in $(seq 21); do runs+=("$(wall_seconds "${headless[@]}" --input "$replay" --max-presents 1)"); done
printf '%s\n' "${runs[@]}" | median | awk '{ printf "%.2f ms from exec to exit after present 1; target < 20 ms\n", $1 * 1000 }'

section "Peak memory (headless playthrough)"
/usr/bin/time -v "${headless[@]}" --input "$replay" 2>"$work/time.txt" >/dev/null || true
awk -F: '/Maximum resident set size/ { printf "%.1f MB maximum resident set size; target < 20 MB\n", $2 / 1024 }' \
  "$work/time.txt"

if [ "${PERF_SKIP_WINDOW:-0}" = 1 ]; then exit 0; fi
section "Window at 3x under Xvfb (software rendering)"
display=""
for n in $(seq 90 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if [ -z "$display" ]; then echo "no free X display number"; exit 1; fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
window=("$rpg" --data "$data" --seed 1 --scale 3)
# user + sys over wall for one command, as a share of one core.
cpu_share() {
  /usr/bin/time -f '%e %U %S' -o "$work/cpu.txt" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.2f%% of one core (%.2f s user + %.2f s sys over %.2f s wall)", ($2 + $3) / $1 * 100, $2, $3, $1 }' \
    "$work/cpu.txt"
}
xvfb_ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
before=$(xvfb_ticks)
echo "replay of $(basename "$replay") ($presents presents, paced to 70 a second): $(cpu_share "${window[@]}" --input "$replay")"
after=$(xvfb_ticks)
echo "  the X server meanwhile: $(((after - before) * 10)) ms of CPU"
# Enter at the title, then a key that never comes: the opening's first wait for a key.
waiting=$work/waiting.keys
printf '@10 tap Enter\n@1000000 tap Enter\n' >"$waiting"
seconds=${PERF_WINDOW_SECONDS:-10}
echo "waiting for a key for ${seconds} s: $(cpu_share timeout "$seconds" "${window[@]}" --input "$waiting")"
