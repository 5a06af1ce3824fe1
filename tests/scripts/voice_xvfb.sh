#!/bin/bash
# The window's voice through a real speech service: a private speech-dispatcher whose output
# module writes each message it is asked to speak, with its language, to a file. The demo in a
# window on a private X server, typed at as a person would, speaks the title menu's item, then
# each row of the opening as it is typed, Korean parts in Korean and Latin parts in English.
# Without a service, a scripted run with the voice on records the same key events as one without
# it and says so in one line. Skips (77) without Xvfb, xte or speech-dispatcher.
set -u
rpg="$RPG_BINARY_DIR/rpg"
data="$RPG_BINARY_DIR/data"
timeout=90  # seconds for the service, the window and each page, on a busy machine

for tool in Xvfb xte speech-dispatcher; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$data/RPG.PAL" ] || { echo "FAIL: no demo data in $data (build the demo_data target)"; exit 1; }
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || { echo "SKIP: speech-dispatcher has no generic module"; exit 77; }

work=$(mktemp -d)
rpg_pid="" speechd_pid=""
stop() {
  [ -n "$rpg_pid" ] && kill -KILL "$rpg_pid" 2>/dev/null && wait "$rpg_pid" 2>/dev/null
  [ -n "$speechd_pid" ] && kill "$speechd_pid" 2>/dev/null && wait "$speechd_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/lib/xvfb.sh"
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
for ((i = 0; i < timeout * 10; i++)); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"

start_xvfb 1280 1024
SPEECHD_ADDRESS="unix_socket:$socket" run_in_window "$rpg" --data "$data" --seed 7 --scale 2 \
  --title rpg --voice
rpg_pid=$window_pid

# Waits until said.txt holds LINE; fails naming what was said instead.
heard() {  # heard LINE
  for ((i = 0; i < timeout * 10; i++)); do
    grep -qxF "$1" "$work/said.txt" 2>/dev/null && return 0
    kill -0 $rpg_pid 2>/dev/null || fail "rpg ended early: $(cat "$work/rpg.err")"
    sleep 0.1
  done
  fail "never said '$1'; said: $(cat "$work/said.txt" 2>/dev/null)"
}
key() {  # key NAME: pressed and let go as a hand does
  xte "mousemove 640 512" "keydown $1" "usleep 150000" "keyup $1"
}

# The menu's items, the selected one first; then each row as its typing starts. A key turns the
# page only once the last row is typed (a key while a row is typed shows the row whole).
heard "ko|종료하기"
key Return
heard "en|a traveller came down the old road."
sleep 3
key space
heard "ko|작은 가게 주인도 마을로 돌아가는 길."
sleep 3
key space
heard "en|Oh! A traveller, on this old road?"
kill -TERM $rpg_pid
wait $rpg_pid
status=$?
rpg_pid=""
[ $status -eq 143 ] || fail "SIGTERM ended the window with $status: $(cat "$work/rpg.err")"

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
SPEECHD_ADDRESS="unix_socket:$work/nowhere.sock" run_in_window "$rpg" --data "$data" --seed 7 \
  --scale 2 --title rpg
rpg_pid=$window_pid
[ -n "$(find_window $rpg_pid 640x400)" ] || fail "no window: $(cat "$work/rpg.err")"
key Return
sleep 3
key space
sleep 1
kill -TERM $rpg_pid
wait $rpg_pid
status=$?
rpg_pid=""
[ $status -eq 143 ] || fail "SIGTERM ended the window with $status: $(cat "$work/rpg.err")"
grep -q "speech service" "$work/rpg.err" && fail "the voice off looked for a service: $(cat "$work/rpg.err")"

# No service: the same key events at the same polls, and one line more on stderr. The script
# ends at the third page's wait.
keys="$work/keys.txt"
printf 'repeat off\n@1 press Enter\n@+1 release Enter\n@wait tap Space\n@wait tap Space\n' >"$keys"
for voice in off on; do
  flag=() && [ $voice = on ] && flag=(--voice)
  SPEECHD_ADDRESS="unix_socket:$work/nowhere.sock" "$rpg" --data "$data" --seed 7 --speed 0 \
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
