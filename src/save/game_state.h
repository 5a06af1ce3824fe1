// Saving and loading the game: the state the game loop carries from frame to frame, taken
// from the game's tables and put back into them.
#pragma once
#include <string>

#include "save/save_file.h"

// The game as it stands between two game-loop frames.
SavedGame capture_game();
// Puts a save in place: reads its scene's map (not its actors, and runs no script), then
// every table the save holds. False with the load error set ("NAME: why") when the save is
// refused or its map cannot be read; nothing of the current game has changed then.
bool restore_game(const std::string& bytes, const std::string& name);
