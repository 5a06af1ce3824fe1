// Drawing the map's visible cells, and the picture of them kept from frame to frame.
#include "world/map_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "images/bank_stamp.h"
#include "images/sprite_bank.h"
#include "video/blit.h"
#include "video/frames.h"
#include "world/map.h"

namespace {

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

// The cells i0..i1 across and j0..j1 down of the screen's grid, counted from the camera's cell.
void draw_cells(int16_t i0, int16_t i1, int16_t j0, int16_t j1) {
  int16_t ox = int16_t(camera_x % CELL_SIZE);
  int16_t oy = int16_t(camera_y % CELL_SIZE);
  int16_t c0 = int16_t(camera_x / CELL_SIZE);
  int16_t r0 = int16_t(camera_y / CELL_SIZE);
  for (int16_t j = j0; j <= j1; ++j) {
    for (int16_t i = i0; i <= i1; ++i) {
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

// Screen columns [left, right) and rows [top, bottom) of the map: each cell that meets them
// copies only its pixels inside. The camera is at or right of and below the map's origin.
void draw_area(int left, int right, int top, int bottom) {
  int ox = camera_x % CELL_SIZE, oy = camera_y % CELL_SIZE;
  int c0 = camera_x / CELL_SIZE, r0 = camera_y / CELL_SIZE;
  for (int j = (top + oy) / CELL_SIZE; j <= (bottom - 1 + oy) / CELL_SIZE; ++j) {
    int y = j * CELL_SIZE - oy;
    int y0 = std::max(y, top), y1 = std::min(y + CELL_SIZE, bottom);
    for (int i = (left + ox) / CELL_SIZE; i <= (right - 1 + ox) / CELL_SIZE; ++i) {
      int x = i * CELL_SIZE - ox;
      int x0 = std::max(x, left), x1 = std::min(x + CELL_SIZE, right);
      uint8_t tile, attr;
      const Image* image = nullptr;
      if (map_cell(int16_t(c0 + i), int16_t(r0 + j), &tile, &attr)) image = tile_image(tile);
      if (image)
        blit_rows(int16_t(x0), int16_t(y0), image_pixels(image), int16_t(x0 - x), int16_t(y0 - y),
                  int16_t(x1 - 1 - x), int16_t(y1 - 1 - y), CELL_SIZE);
      else
        fill_no_map(x0, y0, x1 - x0, y1 - y0);
    }
  }
}

// The map's picture at the kept camera, held as a ring: screen pixel (x, y) is byte
// (start + 320 y + x) mod 64000. A camera moved by (dx, dy) then finds every pixel it keeps
// at start + 320 dy + dx, and the bytes of the strips it uncovers are those that scrolled off.
struct KeptPicture {
  bool made = false;
  int16_t camera_x = 0, camera_y = 0;
  int start = 0;
  uint8_t ring[FRAME_BYTES];
  // The map the picture was drawn from, with the tile codes of at least its visible cells.
  const uint8_t* layer = nullptr;
  int16_t width = 0, height = 0;
  std::vector<uint8_t> cells;

  bool serves() const {
    if (!made || layer != tile_layer || width != map_width || height != map_height) return false;
    if (::camera_x < 0 || ::camera_y < 0) return false;
    if (std::abs(::camera_x - camera_x) > CELL_SIZE || std::abs(::camera_y - camera_y) > CELL_SIZE)
      return false;
    if (!tile_layer) return true;
    VisibleCells w = visible_cells();
    for (int row = w.row0; row < w.row1; ++row) {
      size_t at = size_t(row) * size_t(width) + size_t(w.col0);
      if (std::memcmp(tile_layer + at, cells.data() + at, size_t(w.col1 - w.col0)) != 0)
        return false;
    }
    return true;
  }

  // Keeps the picture just drawn into back_buffer.
  void take() {
    if (::camera_x < 0 || ::camera_y < 0) {
      made = false;
      return;
    }
    std::memcpy(ring, back_buffer, FRAME_BYTES);
    start = 0;
    camera_x = ::camera_x;
    camera_y = ::camera_y;
    size_t size = tile_layer ? size_t(map_width) * size_t(map_height) : 0;
    if (!made || layer != tile_layer || width != map_width || height != map_height) {
      cells.assign(tile_layer, tile_layer + size);
    } else if (tile_layer) {
      // The same map: only the visible cells can differ from what is held.
      VisibleCells w = visible_cells();
      for (int row = w.row0; row < w.row1; ++row) {
        size_t at = size_t(row) * size_t(width) + size_t(w.col0);
        std::memcpy(cells.data() + at, tile_layer + at, size_t(w.col1 - w.col0));
      }
    }
    layer = tile_layer;
    width = map_width;
    height = map_height;
    made = true;
  }

  void put(int at, const uint8_t* from, int bytes) {
    int first = std::min(bytes, FRAME_BYTES - at);
    std::memcpy(ring + at, from, size_t(first));
    std::memcpy(ring, from + first, size_t(bytes - first));
  }

  // The cell-wide band of columns from band_left, row by row: as the rows go down the ring,
  // they pass its end once, so the loop splits there instead of wrapping every row.
  void put_band(int band_left) {
    int at = (start + band_left) % FRAME_BYTES;
    const uint8_t* from = back_buffer + band_left;
    int y = 0;
    for (; y < FRAME_HEIGHT && at <= FRAME_BYTES - CELL_SIZE;
         ++y, at += FRAME_WIDTH, from += FRAME_WIDTH)
      std::memcpy(ring + at, from, CELL_SIZE);
    if (y < FRAME_HEIGHT && at < FRAME_BYTES) {
      put(at, from, CELL_SIZE);
      ++y, at += FRAME_WIDTH, from += FRAME_WIDTH;
    }
    at -= FRAME_BYTES;
    for (; y < FRAME_HEIGHT; ++y, at += FRAME_WIDTH, from += FRAME_WIDTH)
      std::memcpy(ring + at, from, CELL_SIZE);
  }

  // The picture at the current camera: the kept pixels in one copy, the uncovered strips drawn.
  void draw_moved() {
    int dx = ::camera_x - camera_x, dy = ::camera_y - camera_y;
    start = ((start + dy * FRAME_WIDTH + dx) % FRAME_BYTES + FRAME_BYTES) % FRAME_BYTES;
    std::memcpy(back_buffer, ring + start, size_t(FRAME_BYTES - start));
    std::memcpy(back_buffer + FRAME_BYTES - start, ring, size_t(start));
    camera_x = ::camera_x;
    camera_y = ::camera_y;
    if (dx != 0) {
      // Screen columns [left, left + |dx|), within the cell-wide band from band_left.
      int left = dx > 0 ? FRAME_WIDTH - dx : 0;
      draw_area(left, left + std::abs(dx), 0, FRAME_HEIGHT);
      put_band(dx > 0 ? FRAME_WIDTH - CELL_SIZE : 0);
    }
    if (dy != 0) {
      int top = dy > 0 ? FRAME_HEIGHT - dy : 0;
      int rows = std::abs(dy);
      draw_area(0, FRAME_WIDTH, top, top + rows);
      put((start + top * FRAME_WIDTH) % FRAME_BYTES, back_buffer + top * FRAME_WIDTH,
          rows * FRAME_WIDTH);
    }
  }
};

BankStamp tile_stamp;
// Whether every tile is a whole cell. Then each cell's pixels come from that cell alone; a
// smaller tile leaves pixels of the frame before, and a larger one reaches into the cells drawn
// after it, so no kept picture can stand in.
bool whole_cells = false;
KeptPicture kept;
uint32_t version = 0;

// Whether a kept picture may serve; a changed bank drops the kept one.
bool tiles_allow_keeping() {
  if (tile_stamp.still_holds(tile_bank, tile_count)) return whole_cells;
  kept.made = false;
  whole_cells = true;
  for (int i = 0; i < std::clamp<int>(tile_count, 0, BANK_CAPACITY); ++i) {
    const Image* image = tile_bank[i];
    if (image && (image_width(image) != CELL_SIZE || image_height(image) != CELL_SIZE))
      whole_cells = false;
  }
  return whole_cells;
}

}  // namespace

void draw_whole_map() {
  int16_t ox = int16_t(camera_x % CELL_SIZE);
  int16_t oy = int16_t(camera_y % CELL_SIZE);
  // A camera left of or above the map at a non-multiple of 16 gives a negative offset: the
  // cells then start inside the screen, and the strip before them shows no map.
  if (ox < 0) fill_no_map(0, 0, -ox, FRAME_HEIGHT);
  if (oy < 0) fill_no_map(0, 0, FRAME_WIDTH, -oy);
  draw_cells(0, DRAWN_COLUMNS - 1, 0, DRAWN_ROWS - 1);
}

MapPlan plan_map() {
  if (!tiles_allow_keeping() || !kept.serves()) return MapPlan::AFRESH;
  return camera_x == kept.camera_x && camera_y == kept.camera_y ? MapPlan::KEPT_AS_IS
                                                                : MapPlan::KEPT_MOVED;
}

void draw_map(MapPlan plan) {
  if (plan != MapPlan::AFRESH) {
    if (plan == MapPlan::KEPT_MOVED) ++version;
    return kept.draw_moved();
  }
  draw_whole_map();
  ++version;
  // plan_map has just looked at the tiles: whole_cells says whether they may be kept.
  if (whole_cells)
    kept.take();
  else
    kept.made = false;
}

void draw_map() { draw_map(plan_map()); }

VisibleCells visible_cells() {
  int c0 = camera_x / CELL_SIZE, r0 = camera_y / CELL_SIZE;
  // A camera past the map's far edge shows none of its cells: the spans are then empty.
  int col0 = std::clamp(c0, 0, int(map_width)), row0 = std::clamp(r0, 0, int(map_height));
  return {col0, std::clamp(c0 + DRAWN_COLUMNS, col0, int(map_width)), row0,
          std::clamp(r0 + DRAWN_ROWS, row0, int(map_height))};
}

uint32_t map_picture_version() { return version; }
