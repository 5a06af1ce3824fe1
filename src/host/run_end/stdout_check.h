// What a run prints on stdout (the frame hashes, the statistics) is a product like a file: a
// write that fails (a full disk, a closed stdout) ends the run with status 1 and says why,
// once, when it is written and again when stdout is closed at the end.
#pragma once

// After a write to stdout.
void check_stdout_written();
// At the end of the run: flushes stdout and checks it; false when it failed.
bool check_stdout_closed();
