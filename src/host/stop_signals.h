// SIGINT, SIGTERM and SIGHUP end a run the way the end of its input does: the handler only
// notes the signal, and the run ends at its next poll, wait or present, through the normal
// shut-down, so the recording is complete and the outputs are closed.
#pragma once

// The exit status of a run a signal ended: 128 plus the signal's number, as a shell reports a
// program the signal killed (130 SIGINT, 143 SIGTERM, 129 SIGHUP).
constexpr int EXIT_SIGNAL_BASE = 128;

void install_stop_signals();
// The default actions again (a test's process, after its run).
void remove_stop_signals();
// Ends the run if a signal came since the last look; called at every poll, wait and present.
void stop_if_signalled();
