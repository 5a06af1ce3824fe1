// A scene's map and actor files read by the game's loaders, and the checks of its actors.
#pragma once
#include <string>

#include "check_report.h"
#include "check_script.h"

// Loads SPRITE.SPR when the data folder holds it, so that sprite bases can be checked.
void load_sprites_for_check(CheckReport& report);

// Warns about the scene's .MAP and .DAT files and the actors they place; script is the scene's
// talk script, whose sections the actors need.
void check_scene_files(const std::string& scene, const Script& script, CheckReport& report);
