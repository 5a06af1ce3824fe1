// The conversions of a scene's sources, shared by their subcommands and by rpgkit check, which
// builds sources to check them as the game will read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A UTF-8 talk script as the game's Johab DOS text; each source line gives one line.
std::string build_talk_script(const std::string& source_path);

struct BuiltScene {
  std::vector<uint8_t> map;      // the .MAP file
  std::string actors;            // the .DAT file: a comment line, then one record a line
  std::vector<int> actor_lines;  // the source line of each record, in order (0 when unknown)
};

// A Tiled map (.tmx, .tmj, .json) as the scene's map and actor files.
BuiltScene build_scene(const std::string& source_path);
