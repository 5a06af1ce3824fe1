// Which data folder the game reads when no --data is given.
#pragma once
#include <string>

// The current folder when it holds a game (its RPG.PAL, in any case), as makers run the game
// from their game's folder; else the demo installed beside the program (from_program: that
// folder relative to the program's own), when it holds one; else the current folder, whose
// missing files the start-up then names.
std::string default_data_folder(const std::string& from_program);
