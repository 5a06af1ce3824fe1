// A scene's map and actor files read by the game's loaders, and the checks of its actors.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check_report.h"
#include "check_script.h"

// Warns about the scene's .MAP and .DAT files and the actors they place; script is the scene's
// talk script, whose sections the actors need; start_cells are where "move " puts the player.
void check_scene_files(const std::string& scene, const Script& script,
                       const std::vector<std::pair<int16_t, int16_t>>& start_cells,
                       CheckReport& report);
