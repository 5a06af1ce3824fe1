// The tile map of the current scene: the .MAP file, the camera and its clamps.
#include "world/map.h"

#include <cstring>
#include <new>
#include <string>

#include "images/file_bytes.h"
#include "platform/data_files.h"
#include "video/frames.h"

int16_t map_width = 0;
int16_t map_height = 0;
uint8_t* tile_layer = nullptr;
uint8_t* attr_layer = nullptr;
int16_t camera_x = 0;
int16_t camera_y = 0;

namespace {

constexpr size_t SIZES_BYTES = 4;
constexpr long MAX_CELLS = 65535;
// Pixel positions are 16-bit: the last pixel of cell 2047 is 32767.
constexpr int16_t MAX_SIDE_CELLS = 2047;
constexpr SizeLimit MAP_FILE_LIMIT = {MAP_HEADER_BYTES + SIZES_BYTES + 2 * MAX_CELLS,
                                      "a .MAP file"};

}  // namespace

bool load_map_file(const char* name) {
  std::string file;
  if (!read_data_file(name, MAP_FILE_LIMIT, file)) return false;
  if (file.size() < MAP_HEADER_BYTES + SIZES_BYTES) {
    set_load_error("%s: %zu bytes, too short to hold the map sizes", name, file.size());
    return false;
  }
  const unsigned stored_width = u16_at(file, MAP_HEADER_BYTES);
  const unsigned stored_height = u16_at(file, MAP_HEADER_BYTES + 2);
  int16_t width = int16_t(stored_width);
  int16_t height = int16_t(stored_height);
  long cells = long(width) * height;
  // The sides are signed: 65535 is -1 to the game, but the user wrote 65535.
  if (width < 0 || height < 0) {
    set_load_error("%s: %u x %u cells, more than %d a side: the sides are signed 16-bit numbers",
                   name, stored_width, stored_height, MAX_SIDE_CELLS);
    return false;
  }
  if (width == 0 || height == 0 || cells > MAX_CELLS) {
    set_load_error("%s: %d x %d cells, expected 1 to %ld cells", name, width, height, MAX_CELLS);
    return false;
  }
  if (width > MAX_SIDE_CELLS || height > MAX_SIDE_CELLS) {
    set_load_error("%s: %d x %d cells, more than %d a side: positions past pixel 32767 do not fit",
                   name, width, height, MAX_SIDE_CELLS);
    return false;
  }
  size_t expected = MAP_HEADER_BYTES + SIZES_BYTES + 2 * size_t(cells);
  if (file.size() < expected) {
    set_load_error("%s: %zu bytes, expected %zu for %d x %d cells", name, file.size(), expected,
                   width, height);
    return false;
  }
  uint8_t* tiles = new (std::nothrow) uint8_t[cells];
  uint8_t* attrs = new (std::nothrow) uint8_t[cells];
  if (!tiles || !attrs) {
    delete[] tiles;
    delete[] attrs;
    set_load_error("%s: cannot allocate two layers of %ld bytes", name, cells);
    return false;
  }
  const char* layers = file.data() + MAP_HEADER_BYTES + SIZES_BYTES;
  std::memcpy(tiles, layers, size_t(cells));
  std::memcpy(attrs, layers + cells, size_t(cells));
  // Only a map that is known good replaces the old one.
  delete[] tile_layer;
  delete[] attr_layer;
  tile_layer = tiles;
  attr_layer = attrs;
  map_width = width;
  map_height = height;
  return true;
}

void set_camera(int16_t x, int16_t y) {
  // Upper bounds first, so a map smaller than the screen ends at 0 on that axis.
  if (int16_t(map_width * CELL_SIZE) < int16_t(x + FRAME_WIDTH))
    x = int16_t(map_width * CELL_SIZE - FRAME_WIDTH);
  if (int16_t(map_height * CELL_SIZE) < int16_t(y + FRAME_HEIGHT))
    y = int16_t(map_height * CELL_SIZE - FRAME_HEIGHT);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  camera_x = x;
  camera_y = y;
}
