#!/bin/bash
# The host's rooms keep their order: a room includes only the rooms below it, only the device
# folders and the program's start reach a device library, and no circle of calls runs among the
# host's object files (from each one's defined and undefined symbols), within a room or across.
set -u
. "$RPG_SOURCE_DIR/tests/scripts/lib/scratch.sh"
check="$RPG_SOURCE_DIR/tests/scripts/lib/host_rooms.py"
# The host is built as two libraries: its lowest rooms (rpg_host_keys) and the rest.
objects=("$RPG_BINARY_DIR/CMakeFiles/rpg_host_keys.dir/src/host" "$RPG_BINARY_DIR/CMakeFiles/rpg_host.dir/src/host")
for folder in "${objects[@]}"; do
  [ -d "$folder" ] || { fail "no object files in $folder"; exit 1; }
done

# First a small host that breaks each rule once, so the check is seen to catch them.
bad="$work"
mkdir -p "$bad/src/keys" "$bad/src/storage" "$bad/objects/keys" "$bad/objects/storage"
cat >"$bad/src/keys/feed.cpp" <<'CPP'
#include <SDL.h>
#include "host/storage/store.h"
void store();
void feed() { store(); }
CPP
cat >"$bad/src/storage/store.cpp" <<'CPP'
void feed();
void store() { feed(); }
CPP
for f in keys/feed storage/store; do
  grep -v '#include' "$bad/src/$f.cpp" | g++ -x c++ -c - -o "$bad/objects/$f.cpp.o"
done
said=$(python3 "$check" "$bad/src" "$bad/objects")
for expected in "keys/feed.cpp: includes a device library" \
    "keys/feed.cpp (keys) includes host/storage/store.h (storage): not below it" \
    "keys/feed.cpp.o (keys) calls into storage/store.cpp.o (storage): not below it" \
    "a circle of calls: keys/feed.cpp -> storage/store.cpp"; do
  case "$said" in
    *"$expected"*) ;;
    *) fail "the check missed: $expected"$'\n'"$said" ;;
  esac
done

python3 "$check" "$RPG_SOURCE_DIR/src/host" "${objects[@]}" || fail "the host's rooms are out of order"
exit $((failures > 0))
