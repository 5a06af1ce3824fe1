// The game keeps its state in global tables; every fixture starts from the same clean state
// through reset_game_state, so a test never sees what the one before it left behind.
#pragma once

// The values the game starts with: no actors but the player's record, the camera at the origin,
// normal walking speed, every flag clear, no scene, no key down, the text style of the start,
// no game file (the designed game).
// Frames, image banks and the data folder belong to the fixtures that make them.
void reset_game_state();
