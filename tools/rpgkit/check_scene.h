// A scene's map and actor files read by the game's loaders, and the checks of its actors.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check_report.h"
#include "check_script.h"

// Warns about the scene's .MAP and .DAT files and the actors they place; script is the scene's
// talk script, whose sections the actors need; moves are where "move " commands put the player
// in this scene, each checked against the map.
void check_scene_files(const std::string& scene, const Script& script,
                       const std::vector<PlayerPlacement>& moves, CheckReport& report);
