#!/bin/bash
# The window's voice through a real speech service: a private speech-dispatcher whose output
# module writes each message it is asked to speak, with its language, to a file. The demo in a
# window on a private X server, typed at as a person would, speaks the title menu's item, then
# each row of the opening as it is typed, Korean parts in Korean and Latin parts in English.
# Without a service, a scripted run with the voice on records the same key events as one without
# it and says so in one line. Each key waits for the page to be typed and for the game to take
# the key's press before its release, never for a fixed time. Skips (77) without Xvfb, xte,
# xwininfo, ImageMagick or speech-dispatcher.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/opening_pictures.sh"
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
seed=7

require_tools xte xwininfo speech-dispatcher
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || { echo "SKIP: speech-dispatcher has no generic module"; exit 77; }

start_window_test
speechd_pid=""
end_voice_test() {
  [ -n "$speechd_pid" ] && kill "$speechd_pid" 2>/dev/null && wait "$speechd_pid" 2>/dev/null
  end_window_test
}
trap end_voice_test EXIT
fail() { echo "FAIL: $*"; exit 1; }
suppress_library_leaks

# The service: its own configuration, socket and logs in the scratch folder, and one output
# module, the generic one, whose "synthesis" appends "LANGUAGE|TEXT" to said.txt.
mkdir -p "$work/speechd/modules" "$work/speechd/log"
cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speechd/log"
# The generic module plays no sound of its own, but wants an audio method that starts anywhere.
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
CONF
cat >"$work/speechd/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s|%s\\\\n' '\$LANGUAGE' '\$DATA' >> $work/said.txt"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ko" "ko" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ko" "MALE1" "ko"
CONF
socket="$work/speechd/speechd.sock"
speech-dispatcher -s -t 0 -c unix_socket -S "$socket" -C "$work/speechd" -m "$modules" \
  -P "$work/speechd/speechd.pid" \
  >"$work/speechd.out" 2>&1 &
speechd_pid=$!
speechd_has_started() {
  [ -S "$socket" ] && return 0
  kill -0 $speechd_pid 2>/dev/null || fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"
  wait_detail=$(cat "$work/speechd.out")
  return 1
}
wait_for "the socket of speech-dispatcher" speechd_has_started
for k in 1 2; do opening_picture $k "$work/page-$k.png"; done

start_xvfb 1280 1024
# The game of rpg_pid in a window at 2x, recording, shown and under the pointer (keys go to the
# window under it: there is no window manager to give it the focus); its window in window.
window_run() {  # window_run RECORDING [OPTION...]
  recording=$1
  run_in_window "$rpg" --data "$data" --seed $seed --scale 2 --title rpg --record "$recording" \
    "${@:2}"
  rpg_pid=$window_pid
  wait_for_window 640x400
  xte "mousemove 640 512"
}
# SIGTERM, and the run must end with 143.
stop_run() {
  kill -TERM $rpg_pid
  wait_for_end "the end of the run after SIGTERM"
  [ $run_status -eq 143 ] ||
    fail "SIGTERM ended the window with $run_status: $(cat "$work/rpg.err")"
}
# Waits until said.txt holds LINE; fails naming what was said instead.
heard() { wait_for "'$1' to be said" said_line "$1"; }  # heard LINE
said_line() {
  wait_detail="said: $(cat "$work/said.txt" 2>/dev/null)"
  grep -qxF "$1" "$work/said.txt" 2>/dev/null
}
# A key turns the page only once the last row is typed (a key while a row is typed shows the
# row whole): the page's picture, typed whole, comes first.
turn_page() {  # turn_page K: Space at the wait after the first K keys
  expect_picture "$window" "$work/page-$1.png" "page $1 typed whole"
  game_key space Space
}

# The menu's items, the selected one first; then each row as its typing starts.
SPEECHD_ADDRESS="unix_socket:$socket" window_run "$work/voice.keys" --voice
heard "ko|종료하기"
game_key Return Enter
heard "en|a traveller came down the old road."
turn_page 1
heard "ko|작은 가게 주인도 마을로 돌아가는 길."
turn_page 2
heard "en|Oh! A traveller, on this old road?"
stop_run

expected="$work/expected.txt"
cat >"$expected" <<SAID
ko|새 게임 시작
ko|불러오기
ko|종료하기
ko|바람이 잔잔한 어느 봄날 아침.
en|One calm morning in spring,
en|a traveller came down the old road.
ko|숲을 지나면 바람 마을이 나온다.
en|Past these woods lies Baram village.
ko|작은 가게 주인도 마을로 돌아가는 길.
ko|가나 어머, 여행자님이시네요?
en|Oh! A traveller, on this old road?
SAID
head -n "$(wc -l <"$expected")" "$work/said.txt" | diff -u "$expected" - ||
  fail "the voice said another thing, or in another order"
grep -q "no speech service" "$work/rpg.err" && fail "a note of no service with a service: $(cat "$work/rpg.err")"

# The voice off: keys turn pages as always and no service is looked for.
SPEECHD_ADDRESS="unix_socket:$work/nowhere.sock" window_run "$work/silent.keys"
game_key Return Enter
turn_page 1
expect_picture "$window" "$work/page-2.png" "page 2 typed whole"
stop_run
grep -q "speech service" "$work/rpg.err" && fail "the voice off looked for a service: $(cat "$work/rpg.err")"

# No service: the same key events at the same polls, and one line more on stderr. The script
# ends at the third page's wait.
keys="$work/keys.txt"
printf 'repeat off\n@1 press Enter\n@+1 release Enter\n@wait tap Space\n@wait tap Space\n' >"$keys"
for voice in off on; do
  flag=() && [ $voice = on ] && flag=(--voice)
  SPEECHD_ADDRESS="unix_socket:$work/nowhere.sock" "$rpg" --data "$data" --seed $seed --speed 0 \
    --input "$keys" --record "$work/voice-$voice.keys" "${flag[@]}" >"$work/$voice.out" 2>"$work/$voice.err"
  echo $? >"$work/$voice.status"
done
[ "$(cat "$work/off.status")" = 3 ] && [ "$(cat "$work/on.status")" = 3 ] ||
  fail "the scripted runs ended with $(cat "$work/off.status") and $(cat "$work/on.status"): $(cat "$work/on.err")"
cmp -s "$work/voice-off.keys" "$work/voice-on.keys" || fail "the voice without a service changed the run"
# The program's own lines (a sanitizer build adds its report after them).
grep '^rpg: ' "$work/on.err" | grep -v "no speech service" | diff -u <(grep '^rpg: ' "$work/off.err") - ||
  fail "the voice changed the run's messages"
[ "$(grep -c "^rpg: warning: no speech service (Can't connect to unix socket .*nowhere.sock: No such file or directory): the voice is silent$" "$work/on.err")" = 1 ] ||
  fail "without a service the voice says: $(cat "$work/on.err")"
echo "PASS"
