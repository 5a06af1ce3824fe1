// The files every game reads before its first scene, and the portraits its speakers need.
#pragma once
#include <map>

#include "check_report.h"
#include "check_script.h"

// Loads RPG.PAL, the two fonts and the two image banks with the game's own loaders, warning
// about each the game refuses (it does not start without them); the banks stay loaded for the
// checks of tile and sprite numbers.
void check_startup_files(CheckReport& report);
bool tile_bank_loaded();
bool sprite_bank_loaded();

// The portrait files of the speaker table's rows that speaker lines name, by row with the first
// line naming each.
void check_portraits(const std::map<int, ScriptPlace>& speaker_rows, CheckReport& report);
