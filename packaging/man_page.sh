#!/bin/bash
# Writes a manual page from a template and the program's own --help, so the page lists exactly
# what the program's tables say: its options (rpg) or its commands and each command's help
# (rpgkit). In the template, the line @HELP@ becomes the program's --help, and @COMMANDS@ one
# section per command that --help lists under "Commands:", with that command's --help.
# @VERSION@ becomes VERSION.
# usage: man_page.sh TEMPLATE OUTPUT PROGRAM VERSION
set -eu -o pipefail
template=$1 output=$2 program=$3 version=$4

# Text as roff shows it: backslashes, hyphens and a leading dot or quote escaped.
escaped() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"; }

# A help text: lines "  NAME  what" (two blanks or more between) become tagged paragraphs,
# a line ending in ":" a sub-heading, other lines text.
tagged() {
  escaped | awk '
    /^  [^ ]([^ ]| [^ ])*  +[^ ]/ {
      match($0, /^  [^ ]([^ ]| [^ ])*/); name = substr($0, 3, RLENGTH - 2)
      rest = substr($0, RLENGTH + 1); sub(/^ +/, "", rest)
      print ".TP"; print ".B " name; print rest; tagged = 1; next }
    /^$/ { print ".PP"; tagged = 0; next }
    /:$/ { print ".PP"; print ".B " $0; tagged = 0; next }
    { if (tagged || NR == 1) print ".PP"; tagged = 0; print }'
}

# A command's help as it is laid out: preformatted.
verbatim() { echo ".nf"; escaped; echo ".fi"; }

help=$("$program" --help)
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
while IFS= read -r line; do
  case "$line" in
    @HELP@)
      echo '.\" generated from --help'
      printf '%s\n' "$help" | tagged
      echo '.\" end of --help' ;;
    @COMMANDS@)
      printf '%s\n' "$help" | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }' |
        while read -r command; do
          echo ".SS rpgkit $command"
          echo ".\\\" generated from $command --help"
          "$program" "$command" --help | verbatim
          echo ".\\\" end of $command --help"
        done ;;
    *) printf '%s\n' "${line//@VERSION@/$version}" ;;
  esac
done <"$template" >"$tmp"
mv "$tmp" "$output"
trap - EXIT
