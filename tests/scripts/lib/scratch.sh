# Sourced by the script tests: the game, a scratch folder removed on exit (made writable first,
# for tests that take the write permission away), and a failure counter.
rpg="$RPG_BINARY_DIR/rpg"
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
