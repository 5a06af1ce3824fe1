// The tile map of the current scene: the .MAP file, the camera and its clamps, drawing the
// visible cells.
#include "world/map.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "images/file_bytes.h"
#include "platform/data_files.h"
#include "video/blit.h"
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
// 21 x 14 cells cover the screen for every offset of 0..15 pixels.
constexpr int16_t DRAWN_COLUMNS = 21;
constexpr int16_t DRAWN_ROWS = 14;
constexpr int NO_MAP_COLOUR = 0;

// Screen pixels where there is no map to show, clipped to the frame.
void fill_no_map(int x, int y, int width, int height) {
  int left = std::max(x, 0);
  int top = std::max(y, 0);
  int right = std::min(x + width, FRAME_WIDTH);
  int bottom = std::min(y + height, FRAME_HEIGHT);
  if (right <= left) return;
  for (int row = top; row < bottom; ++row)
    std::memset(back_buffer + row * FRAME_WIDTH + left, NO_MAP_COLOUR, size_t(right - left));
}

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

void draw_map() {
  int16_t ox = int16_t(camera_x % CELL_SIZE);
  int16_t oy = int16_t(camera_y % CELL_SIZE);
  int16_t c0 = int16_t(camera_x / CELL_SIZE);
  int16_t r0 = int16_t(camera_y / CELL_SIZE);
  // A camera left of or above the map at a non-multiple of 16 gives a negative offset: the
  // cells then start inside the screen, and the strip before them shows no map.
  if (ox < 0) fill_no_map(0, 0, -ox, FRAME_HEIGHT);
  if (oy < 0) fill_no_map(0, 0, FRAME_WIDTH, -oy);
  for (int16_t j = 0; j < DRAWN_ROWS; ++j) {
    for (int16_t i = 0; i < DRAWN_COLUMNS; ++i) {
      int16_t x = int16_t(i * CELL_SIZE - ox);
      int16_t y = int16_t(j * CELL_SIZE - oy);
      uint8_t tile, attr;
      const Image* image = nullptr;
      if (map_cell(int16_t(c0 + i), int16_t(r0 + j), &tile, &attr)) image = tile_image(tile);
      if (image)
        blit_image(x, y, image);
      else
        fill_no_map(x, y, CELL_SIZE, CELL_SIZE);
    }
  }
}
