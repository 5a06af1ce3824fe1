/*
 * Names the game for display: the name its own file declares wins, and the last part of the data
 * folder's path stands in when that is empty.
 */
#include "host/storage/game_name.h"

#include <filesystem>

#include "platform/data_files.h"
#include "story/game_file.h"

std::string declared_game_name() {
  GameFile file;
  return read_game_file(file) ? file.name : "";
}

std::string game_name() {
  std::string declared = declared_game_name();
  if (!declared.empty()) return declared;
  std::error_code error;
  // A folder given as "." would yield "." as the name, so the path is resolved first.
  std::filesystem::path folder = std::filesystem::weakly_canonical(data_folder(), error);
  if (error) folder = std::filesystem::absolute(data_folder(), error);
  // "data/" names its folder by the part before the slash.
  if (folder.filename().empty()) folder = folder.parent_path();
  std::string name = folder.filename().string();
  return name.empty() ? "rpg" : name;
}
