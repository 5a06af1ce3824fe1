// The whole program behind main(): start-up, the game, shut-down and the statistics. Tests call
// it in-process to read the game's state afterwards. The game's tables are not reset between
// runs, so one process runs it once.
#pragma once

// Returns the program's exit status.
int game_main(int argc, char** argv);
