// SIGINT, SIGTERM, SIGHUP and SIGPIPE end a run the way the end of its input does: the handler only
// notes the signal, and the run ends at its next poll, wait or present, through the normal
// shut-down, so the recording is complete and the outputs are closed.
#pragma once

void install_stop_signals();
// The default actions again (a test's process, after its run).
void remove_stop_signals();
// Ends the run if a signal came since the last look; called at every poll, wait and present.
void stop_if_signalled();
