// The game's one entry, called by the host once it has installed a device: start-up, the game,
// shut-down and the statistics. The game's tables are not reset between runs.
#pragma once

// Returns the game's exit status: 1 when start-up failed, else the platform's.
int game_main();
