// The game file, GAME.TXT, read as the game reads it: what it declares is then the game's
// (game_file) for the checks of the scripts, and its title picture and portraits are looked at.
#pragma once
#include "check_report.h"

// Call after check_startup_files, which loads RPG.PAL for the title picture's comparison.
void check_game_file(CheckReport& report);
