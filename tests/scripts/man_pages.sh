#!/bin/bash
# The manual pages the build makes hold each program's --help, line for line: rpg's options and
# exit statuses, rpgkit's commands and each command's own help, so a page never lags behind the
# option table or the command table.
set -u
man_dir="$RPG_BINARY_DIR/man"
rpg="$RPG_BINARY_DIR/rpg" rpgkit="$RPG_BINARY_DIR/tools/rpgkit"
if [ ! -f "$man_dir/rpg.1" ] || [ ! -f "$man_dir/rpgkit.1" ] || [ ! -x "$rpgkit" ]; then
  echo "skipped: the manual pages or rpgkit are not built in $RPG_BINARY_DIR"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Lines without blanks at their ends, runs of blanks as one, no empty lines.
normal() { sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | grep -v '^$'; }

# The text of the page's part generated from "NAME --help", read back from its roff.
generated() {
  awk -v start=".\\\\\" generated from $2" -v stop=".\\\\\" end of $2" '
    $0 == start { on = 1; next }
    $0 == stop { on = 0 }
    !on { next }
    /^\.TP$/ { tag = 1; next }
    /^\.(PP|nf|fi)$/ { next }
    /^\.B / { line = substr($0, 4); if (tag) { getline rest; line = line "  " rest }; tag = 0; print line; next }
    { print }' "$1" | sed -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g' | normal
}

compare() {
  local page=$1 name=$2
  shift 2
  local expected actual what="$(basename "$1")${2:+ $2} --help"
  expected=$("$@" --help | normal)
  actual=$(generated "$page" "$name")
  [ -n "$actual" ] || { fail "$(basename "$page") has no part made from $what"; return; }
  [ "$expected" = "$actual" ] ||
    fail "$(basename "$page") differs from $what:$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -20)"
}

compare "$man_dir/rpg.1" "--help" "$rpg"
compare "$man_dir/rpgkit.1" "--help" "$rpgkit"
commands=$("$rpgkit" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ "$(echo "$commands" | wc -l)" -ge 9 ] || fail "rpgkit --help lists only: $commands"
for command in $commands; do compare "$man_dir/rpgkit.1" "$command --help" "$rpgkit" "$command"; done
grep -q '@[A-Z]*@' "$man_dir/rpg.1" "$man_dir/rpgkit.1" && fail "a template marker is left in a page"

[ $failures -eq 0 ] || exit 1
echo "man pages: rpg's options and rpgkit's $(echo "$commands" | wc -l) commands as their --help says"
