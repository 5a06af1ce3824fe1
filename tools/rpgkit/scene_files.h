// The game's scene files that rpgkit map writes and reads: the tile map (.MAP) and the actor
// file (.DAT).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int ATTR_CODE_MAX = 5;  // attribute codes 0..5; the game treats others as 0

struct SceneMap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> tiles;  // width x height, row by row; 0 = no tile
  std::vector<uint8_t> attrs;
};

struct ActorRecord {
  long number, col, row, sprite_base, direction, move_mode, talk_mode;
};

// "" for a map that covers the screen; else what the player sees and what to do.
std::string small_map_fault(int width, int height);

std::vector<uint8_t> encode_map(const SceneMap& map);
SceneMap decode_map(const std::vector<uint8_t>& bytes, const std::string& file);

std::string encode_actors(const std::vector<ActorRecord>& actors);
// Reads records as the game does: the first line is skipped, then groups of seven numbers up to
// the first group that is not seven numbers.
std::vector<ActorRecord> decode_actors(const std::string& text);
