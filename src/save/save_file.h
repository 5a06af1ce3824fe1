// The save file: a small versioned binary format of our own with a CRC-32 at its end
// (docs/save-format.md). Only the bytes: where they come from and go is the host's business.
#pragma once
#include <cstdint>
#include <string>

#include "story/talk.h"
#include "world/actors.h"

constexpr uint16_t SAVE_VERSION = 1;

// Everything the game loop carries from one frame to the next.
struct SavedGame {
  uint16_t version = SAVE_VERSION;  // of the file it was read from
  uint64_t game = 0;                // data_identity() of the game that made it
  std::string scene;
  uint8_t flags[FLAG_COUNT] = {};
  int16_t actor_count = 0;
  Actor actors[ACTOR_CAPACITY] = {};
  int16_t camera_x = 0;
  int16_t camera_y = 0;
  int16_t scroll_speed = 1;
  int32_t npc_timer = 0;
  uint32_t random_state = 0;
};

std::string encode_save(const SavedGame& game);
// False with why set ("truncated: ...", "not a save file", ...) when the bytes are not a whole,
// sound save of a version this game reads; game is then unchanged.
bool decode_save(const std::string& bytes, SavedGame& game, std::string& why);
