# Sourced by the tests of the sample game (samples/lantern): its key scripts, one a branch of
# its choice, and the checkpoints of a run's "frame N HASH" lines, in the golden files' form.
sample_data="$RPG_BINARY_DIR/samples/lantern"
sample_keys() { echo "$RPG_SOURCE_DIR/samples/lantern/playthrough-$1.keys"; }
sample_golden() { echo "$RPG_SOURCE_DIR/tests/e2e/lantern-$1.hashes"; }
# The flags the branch's end holds: 10 the lantern carried, 11 Tom sent.
sample_flags() { case $1 in a) echo "1 2 3 4 10" ;; b) echo "1 2 3 4 11" ;; esac; }
sample_branches="a b"

# The first present (the title picture), every 100th and the last, from hash lines on stdin.
sample_checkpoints() {
  awk '$1 == "frame" && $2 ~ /^[0-9]+$/ { n = $2; h[n] = $3; if (n == 1 || n % 100 == 0) print $1, n, $3 }
       END { if (n % 100 != 0 && n != 1) print "frame", n, h[n] }'
}
