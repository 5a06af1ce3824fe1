// The program around the game: reads the command line, installs a device, runs the game's
// entry, then closes what it opened.
#pragma once

// Returns the program's exit status. Tests call it in-process to read the game's state
// afterwards; the game's tables are not reset between runs, so one process runs it once.
int run_program(int argc, char** argv);

// The two halves of run_program, for tests of the start-up alone.
// Parses the options, prints help or version when asked, and installs the chosen device.
// Returns false when the program should stop now, with *exit_status set.
bool start_host(int argc, char** argv, int* exit_status);
// Closes the window or finishes the headless outputs.
void stop_host();
