// The program's command line: options of the platform front end, never of the game.
#pragma once

// Parses the options, prints help or version when asked, and installs the chosen backend.
// Returns false when the program should stop now, with *exit_status set.
bool start_platform(int argc, char** argv, int* exit_status);
// Closes the window or finishes the headless outputs.
void stop_platform();
