// The program's exit statuses, one list for the game, the host and the usage text.
#pragma once

constexpr int EXIT_NORMAL = 0;         // Esc in the game, the quit item, the window closed
constexpr int EXIT_FAULT = 1;          // a data file, a save, a frame or the recording failed,
                                       // or the display was lost during the run
constexpr int EXIT_USAGE = 2;          // bad options or key script, or no display at the start
constexpr int EXIT_SCRIPT_ENDED = 3;   // the input script ended, or its @wait can never come
constexpr int EXIT_PRESENT_LIMIT = 4;  // --max-presents reached
// A run SIGINT, SIGTERM, SIGHUP or SIGPIPE stopped: this plus the signal's number (130, 143,
// 129, 141), as a shell reports a program the signal killed.
constexpr int EXIT_SIGNAL_BASE = 128;
