#!/bin/bash
# The Debian package: built with CPack into a scratch folder, unpacked into a scratch root (no
# root needed, the real system untouched); the installed game, run with no --data from a folder
# without a game, plays the installed demo frame for frame as the build's game plays the build's
# demo, and from a folder holding a game it reads that one. As root, dpkg --root installs and
# removes the package in a scratch root, leaving no file behind.
set -u
source "$(dirname "$0")/lib/demo_run.sh"
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "skipped: cpack or dpkg-deb missing"
  exit 77
fi

cpack -G DEB -B "$work/package" --config "$RPG_BINARY_DIR/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"

for file in usr/bin/rpg usr/bin/rpgkit usr/share/man/man1/rpg.1 usr/share/man/man1/rpgkit.1 \
    usr/share/applications/rpg.desktop usr/share/icons/hicolor/48x48/apps/rpg.png \
    usr/share/rpg/data/RPG.PAL usr/share/rpg/data/BLANK.TLK usr/share/rpg/data/M7.FCE; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# Every document the manual pages send readers to is installed.
for doc in $(grep -ho '/usr/share/doc/rpg/[A-Za-z.-]*\.md\|\\fB[a-z-]*\.md\\fR' \
    "$root/usr/share/man/man1/rpg.1" "$root/usr/share/man/man1/rpgkit.1" |
    sed -e 's|^\\fB|/usr/share/doc/rpg/docs/|' -e 's|\\fR$||' | sort -u); do
  [ -f "$root$doc" ] || fail "a manual page names $doc, which the package lacks"
done
[ -f "$root/usr/share/doc/rpg/docs/pictures/panel.png" ] || fail "the package lacks the figures of formats.md"
# rpgkit font build reads GNU Unifont, which the tutorial's first step needs.
dpkg-deb -f "$deb" Depends | grep -qw unifont || fail "the package does not depend on unifont: $(dpkg-deb -f "$deb" Depends)"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$')
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
cmp -s "$root/usr/share/rpg/data/VILLAGE.MAP" "$data/VILLAGE.MAP" || fail "the installed demo is not the built one"

# With the browser build made (make package and make test make it first), the package carries
# the web page and its rpgkit publishes a game with it (tests/web/publish_test.mjs plays one).
site=$(sed -n 's/^RPG_WEB_SITE:PATH=//p' "$RPG_BINARY_DIR/CMakeCache.txt")
if [ -f "$site/index.html" ]; then
  cmp -s "$root/usr/share/rpg/page/rpg.wasm" "$site/rpg.wasm" || fail "the package lacks the built web page"
  [ ! -e "$root/usr/share/rpg/page/game.zip" ] || fail "the package's web page carries the demo"
  "$root/usr/bin/rpgkit" publish "$root/usr/share/rpg/data" -o "$work/published" >/dev/null 2>"$work/publish.err" ||
    fail "the installed rpgkit does not publish: $(cat "$work/publish.err")"
  [ -f "$work/published/index.html" ] && [ -f "$work/published/game.zip" ] && [ -f "$work/published.zip" ] ||
    fail "rpgkit publish wrote: $(ls "$work/published" "$work"/published.zip)"
else
  echo "note: no browser build at '$site': the package was made without the web page"
fi

# The demo's whole playthrough (its seed in the key script), from the title to Esc.
keys="$RPG_SOURCE_DIR/assets/playthrough.keys"
mkdir "$work/empty"
(cd "$work/empty" && "$root/usr/bin/rpg" --headless --input "$keys" --hash --max-presents 100000) \
  >"$work/installed.out" 2>"$work/installed.err"
status=$?
[ $status -eq 0 ] || fail "the installed game ended with status $status: $(cat "$work/installed.err")"
"$rpg" --headless --data "$data" --input "$keys" --hash --max-presents 100000 >"$work/built.out" 2>&1
grep '^frame ' "$work/installed.out" >"$work/installed.hashes"
grep '^frame ' "$work/built.out" >"$work/built.hashes"
presents=$(wc -l <"$work/installed.hashes")
[ "$presents" -gt 1000 ] || fail "the installed game presented only $presents frames"
cmp -s "$work/installed.hashes" "$work/built.hashes" || fail "the installed demo plays differently from the built one"
keys="$work/start.keys"

# A folder with a game in it is played instead: this one lacks its first scene, and says so.
mkdir "$work/mygame"
cp "$root"/usr/share/rpg/data/*.{PAL,FNT,SPR,FCE} "$work/mygame/"
(cd "$work/mygame" && "$root/usr/bin/rpg" --headless --input "$keys") >/dev/null 2>"$work/mygame.err"
grep -q "the data folder is \.;" "$work/mygame.err" || fail "a folder holding RPG.PAL was not played: $(cat "$work/mygame.err")"
"$root/usr/bin/rpgkit" check --data "$root/usr/share/rpg/data" BLANK >/dev/null 2>"$work/check.err" ||
  fail "the installed rpgkit finds faults in the installed demo: $(cat "$work/check.err")"

if [ "$(id -u)" -eq 0 ]; then
  admin="$work/dpkg-root"
  mkdir -p "$admin/var/lib/dpkg/info" "$admin/var/lib/dpkg/updates"
  touch "$admin/var/lib/dpkg/status"
  dpkg --root="$admin" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg -i failed: $(cat "$work/dpkg.log")"
  [ -x "$admin/usr/bin/rpg" ] || fail "dpkg -i did not install /usr/bin/rpg"
  dpkg --root="$admin" --force-script-chrootless -r rpg >>"$work/dpkg.log" 2>&1 || fail "dpkg -r failed"
  left=$(find "$admin" -type f -not -path "$admin/var/lib/dpkg/*")
  [ -z "$left" ] || fail "files left after removal: $left"
fi

[ $failures -eq 0 ] || exit 1
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; the installed demo played $presents presents as built"
