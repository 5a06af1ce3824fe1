// The tile map of the current scene and the camera.
#pragma once
#include <cstdint>

#include "images/sprite_bank.h"
#include "video/image.h"

constexpr int CELL_SIZE = 16;
constexpr int MAP_HEADER_BYTES = 21;

enum : uint8_t {
  ATTR_NONE = 0,
  ATTR_SOLID = 1,
  ATTR_BEHIND = 2,
  ATTR_BEHIND_OVERLAY = 3,
  ATTR_UNDER_OVERLAY = 4,
  ATTR_UNDER = 5,
};

extern int16_t map_width;
extern int16_t map_height;
extern uint8_t* tile_layer;
extern uint8_t* attr_layer;
extern int16_t camera_x;
extern int16_t camera_y;

// Replaces the current map. False with the load error set for a missing file, a cell count of
// 0 or above 65535, or a file shorter than its sizes say; the current map then stays as it was.
bool load_map_file(const char* name);
void set_camera(int16_t x, int16_t y);

// A cell's codes, or false for a cell outside the map. Drawing asks this for every cell of
// every frame, so it is here to be inlined.
inline bool map_cell(int16_t col, int16_t row, uint8_t* tile, uint8_t* attr) {
  if (!tile_layer || col < 0 || row < 0 || col >= map_width || row >= map_height) return false;
  long index = long(row) * map_width + col;
  *tile = tile_layer[index];
  *attr = attr_layer[index];
  return true;
}

// The tile_bank image of a tile number counted from 1, or nullptr when the bank has none.
inline const Image* tile_image(int tile) {
  if (tile < 1 || tile > tile_count || tile > BANK_CAPACITY) return nullptr;
  return tile_bank[tile - 1];
}
