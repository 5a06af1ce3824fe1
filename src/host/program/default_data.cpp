/*
 * Finds the data folder by scanning for RPG.PAL, first in the current folder, then in one located
 * from Linux's link to the running program.
 */
#include "host/program/default_data.h"

#include <strings.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool holds_a_game(const fs::path& folder) {
  std::error_code error;
  // A folder that can't be opened gives an empty range, so it counts as holding no game.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (strcasecmp(entry.path().filename().c_str(), "RPG.PAL") == 0) return true;
  }
  return false;
}

}  // namespace

std::string default_data_folder(const std::string& from_program) {
  if (holds_a_game(".")) return ".";
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  const fs::path installed = (program.parent_path() / from_program).lexically_normal();
  return holds_a_game(installed) ? installed.string() : ".";
}
