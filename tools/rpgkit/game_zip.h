// What rpgkit pack and rpgkit publish share: the check that a folder holds a game that starts,
// and zips written with the same bytes for the same files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;  // its path in the zip, with '/' between folders
  std::vector<uint8_t> bytes;
};

// Fails (ToolFailure) unless the folder holds every file the game reads at start-up and the first
// scene and the scenes it leads to pass rpgkit check, in the game's own lines and in every
// language of its LANG/ folder; a bad folder name is a usage failure.
void check_game_folder(const std::string& folder);
// The folder's files and its translated talk scripts (LANG/CODE/SCENE.TLK), no other folders,
// sorted by name, each under prefix ("" or "NAME/").
std::vector<ZipEntry> game_files(const std::string& folder, const std::string& prefix);
// A zip of the entries, deflated, with a fixed date; output names the file in messages.
std::vector<uint8_t> zip_of(const std::vector<ZipEntry>& entries, const std::string& output);
