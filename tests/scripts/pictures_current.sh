#!/bin/bash
# The figures in docs/pictures are the ones the build draws from the demo: after a change to the
# demo or to the drawing, `make pictures` must be run and its result committed.
set -u
built="$RPG_BINARY_DIR/pictures"
if [ ! -d "$built" ]; then
  echo "skipped: the pictures have not been drawn in $built"
  exit 77
fi
failures=0
for picture in character attributes panel portraits; do
  cmp -s "$built/$picture.png" "$RPG_SOURCE_DIR/docs/pictures/$picture.png" ||
    { echo "FAIL: docs/pictures/$picture.png differs from the build's drawing (run make pictures)"; failures=$((failures + 1)); }
done
[ $failures -eq 0 ]
