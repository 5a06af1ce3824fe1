#!/usr/bin/env bash
# Measures every performance target on this machine and prints the figures:
#   1. the benchmarks, each beside one and two 64000-byte memcpy floors of the same run; the
#      whole frames in rounds interleaved with the two-memcpy floor (minimum and median);
#   2. instructions per game-loop frame (callgrind, the same on every run);
#   3. presents per second of the headless demo playthrough;
#   4. start-up to the first title frame, headless;
#   5. peak memory of the headless playthrough;
#   6. the page (build-web, from make web) in headless Chromium: its weight, the first frame,
#      presents a second and the browser's share of one core while walking and while waiting;
#   7. the window under Xvfb: start-up to the first present, its peak memory and threads; its
#      share of one core (and the X server's) over a fixed replay at 3x, walking at 3x and 6x,
#      and waiting for a key; then bench_window_present on that X server;
#   8. live play in a window: a saved one-line script edit to the new line drawable
#      (bench/live_reload_latency.py, its own Xvfb).
#   The crowd: a scene of 200 wanderers spread over a 64 x 64 map against one of the player
#      alone, whole process, in pairs of runs taken in turn (after 5).
# Usage: scripts/perf.sh [BUILD_DIR]   (default build, the folder and flags of make, make install
#   and make package: every figure is of the build users get)
# PERF_BENCHES names the benchmark programs to run (default: video world text game_frame
# actor_frame);
# PERF_SKIP_WINDOW=1 leaves out the window measure (7); PERF_WINDOW_PRESENTS (default 2100) sets the length of
# its timed replay.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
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

section "The shipped build (RelWithDebInfo, as make builds it) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target rpg demo_data \
  bench_video bench_world bench_text bench_game_frame bench_actor_frame bench_window_present >/dev/null
echo "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

# A fixed replay that stands in the game loop: Enter at the title, then every blocking wait of
# the opening is answered, and the player stands in the village while the wanderers walk (a
# last key far off keeps the script from ending).
stand=$work/stand.keys
{
  echo "seed 1"
  echo "repeat off"
  echo "@5 tap Enter"
  for key in Space Space Space Space Space Enter Space; do echo "@wait tap $key"; done
  echo "@+100000 tap Backspace"
} >"$stand"
if [ -f "$playthrough" ]; then replay=$playthrough; else replay=$stand; fi
# A replay that never ends is cut at this many presents, so the script always finishes.
guard=(--max-presents 200000)
headless=("$rpg" --headless --data "$data" --seed 1)

section "Benchmarks (median of 5 repetitions; whole frames: minimum and median of interleaved rounds)"
bench_out=$work/bench.txt
touch "$bench_out"
for name in ${PERF_BENCHES-video world text game_frame actor_frame}; do
  echo "-- bench_$name"
  case $name in
    # Their rounds take turns with the floor inside one run, which gives both figures.
    game_frame | actor_frame) "$build/bench/bench_$name" 2>/dev/null | grep -E '^BM_|^Benchmark|^-' ;;
    *) "$build/bench/bench_$name" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
         --benchmark_display_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark|^-' ;;
  esac | tee -a "$bench_out"
done
# A counter NAME=VALUE of the last benchmark row whose name begins with BENCH.
counter() {
  awk -v b="$1" -v c="$2=" 'index($1, b) == 1 {
    for (i = 2; i <= NF; ++i) if (index($i, c) == 1) v = substr($i, length(c) + 1) } END { print v }' "$bench_out"
}
frame=BM_game_loop_frame_village/
if [ -n "$(counter $frame frame_median_us)" ]; then
  printf 'whole game-loop frame: median %s us = %s x the two-memcpy floor (%s us); minimum %s us = %s x %s us; target: median <= 1.6 x\n' \
    "$(counter $frame frame_median_us)" "$(counter $frame frame_over_floor_median)" "$(counter $frame floor_median_us)" \
    "$(counter $frame frame_min_us)" "$(counter $frame frame_over_floor_min)" "$(counter $frame floor_min_us)"
fi
walking=BM_game_loop_frame_village_walking/
if [ -n "$(counter $walking walk_median_us)" ]; then
  printf 'walking present (the camera a pixel on each time): median %s us = %s x the two-memcpy floor (%s us); minimum %s us = %s x %s us\n' \
    "$(counter $walking walk_median_us)" "$(counter $walking walk_over_floor_median)" "$(counter $walking floor_median_us)" \
    "$(counter $walking walk_min_us)" "$(counter $walking walk_over_floor_min)" "$(counter $walking floor_min_us)"
fi
actors=BM_actor_frames
if [ -n "$(counter $actors one_median_us)" ]; then
  printf '200 actors spread over a 64 x 64 map (%s on the screen), in the process: median %s us = %s x the one-actor frame (%s us); minimum %s x (the target is the whole process below)\n' \
    "$(counter $actors spread_on_screen)" "$(counter $actors spread200_median_us)" \
    "$(counter $actors spread200_over_one_median)" "$(counter $actors one_median_us)" "$(counter $actors spread200_over_one_min)"
  printf '200 actors all on the screen: median %s us = %s x the one-actor frame; minimum %s x (reported, no target)\n' \
    "$(counter $actors screen200_median_us)" "$(counter $actors screen200_over_one_median)" "$(counter $actors screen200_over_one_min)"
fi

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
presents=$("${headless[@]}" --input "$replay" "${guard[@]}" --hash 2>/dev/null | grep -c '^frame [0-9]' || true)
runs=()
for _ in 1 2 3 4 5; do runs+=("$(wall_seconds "${headless[@]}" --input "$replay" "${guard[@]}")"); done
wall=$(printf '%s\n' "${runs[@]}" | median)
awk -v p="$presents" -v w="$wall" 'BEGIN {
  printf "%d presents in %.2f ms (median of 5 whole runs, start-up included): %.0f presents/s; target >= 20000\n",
         p, w * 1000, p / w }'

# Two commands run in turn RUNS times, A B A B ..., so that a change in the machine's speed
# meets both alike; prints the median wall time of each and the median of the pairs' A / B.
# Usage: paired RUNS A_ARRAY_NAME B_ARRAY_NAME
paired() {
  local runs=$1 i a b
  local -n first=$2 second=$3
  local as=() bs=() ratios=()
  for ((i = 0; i < runs; ++i)); do
    a=$(wall_seconds "${first[@]}")
    b=$(wall_seconds "${second[@]}")
    as+=("$a"); bs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  printf '%.1f ms against %.1f ms: %.2f x (median of %d pairs)' \
    "$(printf '%s\n' "${as[@]}" | median | awk '{ print $1 * 1000 }')" \
    "$(printf '%s\n' "${bs[@]}" | median | awk '{ print $1 * 1000 }')" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$runs"
}

section "The crowd, whole process (30000 presents, the player standing, seed 1)"
python3 "$root/scripts/crowd_data.py" "$data" "$work/crowd200" 200
python3 "$root/scripts/crowd_data.py" "$data" "$work/crowd1" 1
printf 'seed 1\n@10 tap Enter\n@40000 tap Backspace\n' >"$work/crowd.keys"
crowd200=("$rpg" --headless --data "$work/crowd200" --input "$work/crowd.keys" --max-presents 30000)
crowd1=("$rpg" --headless --data "$work/crowd1" --input "$work/crowd.keys" --max-presents 30000)
echo "200 wanderers against the player alone: $(paired 11 crowd200 crowd1); target <= 1.6 x"

section "Start-up to the first title frame (headless, whole process, median of 21)"
# --version loads the same libraries and stops: the share of start-up that is not the game's.
startup_ms() {
  local runs=()
  for _ in $(seq 21); do runs+=("$(wall_seconds "$@")"); done
  printf '%s\n' "${runs[@]}" | median | awk '{ printf "%.2f", $1 * 1000 }'
}
printf '@1000 tap Enter\n' >"$work/one.keys"
echo "$(startup_ms "${headless[@]}" --input "$work/one.keys" --max-presents 1) ms from exec to exit after present 1; target < 20 ms"
echo "  with the $(basename "$replay") script to parse: $(startup_ms "${headless[@]}" --input "$replay" --max-presents 1) ms"
echo "  of which loading the program and its libraries: $(startup_ms "$rpg" --version) ms (rpg --version)"

section "Peak memory (headless playthrough)"
/usr/bin/time -v "${headless[@]}" --input "$replay" "${guard[@]}" 2>"$work/time.txt" >/dev/null || true
awk -F: '/Maximum resident set size/ { printf "%.1f MB maximum resident set size; target < 20 MB\n", $2 / 1024 }' \
  "$work/time.txt"

section "The browser build's program under node against the native one (whole headless replay)"
if [ -f "$root/build-web/rpg-node.js" ]; then
  node_replay=(node --no-experimental-fetch "$root/build-web/rpg-node.js" --headless --data "$data" --seed 1
               --input "$replay" "${guard[@]}")
  native_replay=("${headless[@]}" --input "$replay" "${guard[@]}")
  echo "$(basename "$replay"): $(paired 5 node_replay native_replay); target <= 6 x"
else
  echo "build-web/rpg-node.js is missing: make web builds it"
fi

section "The page in headless Chromium (build-web)"
if [ -f "$root/build-web/site/index.html" ]; then
  RPG_SOURCE_DIR=$root RPG_WEB_DIR=$root/build-web RPG_BINARY_DIR=$build node "$root/scripts/web_perf.mjs" |
    sed 's/^/  /'
else
  echo "  build-web/site is missing: make web builds it"
fi

if [ "${PERF_SKIP_WINDOW:-0}" = 1 ]; then exit 0; fi
section "Window under Xvfb (software rendering)"
display=""
for n in $(seq 90 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if [ -z "$display" ]; then echo "no free X display number"; exit 1; fi
# Large enough for the window at 6x.
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
# No silent fall-back to an off-screen driver: the figure is for a real X server.
export SDL_VIDEODRIVER=x11
window=("$rpg" --data "$data" --seed 1)
# user + sys over wall for one whole command, start-up included, as a share of one core, and
# its peak memory.
cpu_share() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/cpu.txt" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$work/cpu.txt" | awk '{
    printf "%.2f%% of one core (%.2f s user + %.2f s sys over %.2f s wall), peak memory %.1f MB",
           ($2 + $3) / $1 * 100, $2, $3, $1, $4 / 1024 }'
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
threads() { awk '/^Threads:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# The share once start-up is over: CPU ticks of the running game (and of the X server) over
# 10 s of wall time. SETUP runs 2 s after the start, the 10 s begin 3 s after it.
settled_share() {
  local setup=$1 pid hz a x start b y
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  hz=$(getconf CLK_TCK)
  sleep 2
  $setup
  sleep 3
  a=$(ticks "$pid"); x=$(ticks "$xvfb_pid"); start=$EPOCHREALTIME
  sleep 10
  b=$(ticks "$pid"); y=$(ticks "$xvfb_pid")
  awk -v t="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')" \
      -v g=$((b - a)) -v s=$((y - x)) -v hz="$hz" 'BEGIN {
    printf "%.2f%% of one core over 10 s (the X server meanwhile: %.2f%%)", g / hz / t * 100, s / hz / t * 100 }'
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# The most threads the window has in its first two seconds, looked at every 10 ms.
peak_threads() {
  local pid most=0 n
  "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    n=$(threads "$pid")
    [ "${n:-0}" -gt "$most" ] && most=$n
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$most"
}
# A real key press through the X server: a click gives the window the focus, then Enter.
press_enter() { xte 'mousemove 640 512' 'mouseclick 1' 'sleep 1' 'keydown Return' 'usleep 100000' 'keyup Return'; }
# Walking: the opening answered, then the player walks left and right across the village.
walk=$work/walk.keys
{
  echo "seed 7"
  echo "repeat off"
  echo "@5 tap Enter"
  for key in Space Space Space Space Space Enter Space; do echo "@wait tap $key"; done
  for _ in $(seq 60); do
    echo "@+10 press Left"; echo "@+48 release Left"; echo "@+10 press Right"; echo "@+48 release Right"
  done
} >"$walk"
echo "start-up to the first present, --scale 3 (whole process, median of 21): $(startup_ms "${window[@]}" --scale 3 --max-presents 1) ms; target <= 90 ms"
echo "  one present: $(cpu_share "${window[@]}" --scale 3 --max-presents 1); peak memory target <= 20 MB"
echo "  threads, most seen in the first 2 s: $(peak_threads "${window[@]}" --scale 3 --input "$walk"); target <= 2"
window_presents=${PERF_WINDOW_PRESENTS:-2100}
echo "3x, replay of the first $window_presents presents of $(basename "$replay"), paced to 70 a second:"
echo "  whole run: $(cpu_share "${window[@]}" --scale 3 --input "$replay" --max-presents "$window_presents")"
echo "  settled:   $(settled_share : "${window[@]}" --scale 3 --input "$replay")"
echo "walking in the village, settled; targets: 3x <= 1.5% each, 6x <= 3% each:"
for scale in 3 6; do
  echo "  ${scale}x: $(settled_share : "${window[@]}" --scale $scale --input "$walk")"
done
echo "waiting for a key at 3x, no input script (target: close to 0):"
echo "  at the title menu:             $(settled_share : "${window[@]}" --scale 3)"
echo "  at the opening's first page:   $(settled_share press_enter "${window[@]}" --scale 3)"
echo "-- bench_window_present (on this X server)"
"$build/bench/bench_window_present" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
  --benchmark_display_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark|^-'

section "Live play: a saved one-line script edit to the new line drawable (window, Xvfb)"
cmake --build "$build" -j "$(nproc)" --target rpgkit >/dev/null
python3 "$root/bench/live_reload_latency.py" "$build" 15
