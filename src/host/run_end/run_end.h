// How a run ends: at the game's next chance with a status and a line, with status 1 when an
// output it was asked for failed, or at once when nothing of its device may be touched again.
#pragma once
#include <string>

// Ends the run at the game's next chance, with this exit status (platform/exit_status.h), after
// a line on stderr when message is not empty. The first request's status stands.
void request_quit(int status, const std::string& message);
// An output the run was asked for (frames, a recording) could not be written: the run ends with
// status 1, even when it was already ending, so the failure is never reported as success.
void fail_output(const std::string& message);
// The run cannot go on and nothing of its device may be touched again (its display is gone):
// the message and stdout finished, then the process ends now with status. The recording needs
// nothing more: each of its lines is flushed as it is written.
[[noreturn]] void abandon_run(int status, const std::string& message);
