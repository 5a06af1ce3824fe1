// Characters in depth order, each followed by the map cells that stand in front of it.
#include "world/actor_drawing.h"

#include <utility>

#include "video/blit.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

enum CellDrawing { DRAW_NOTHING, OWN_TILE_OPAQUE, NEXT_TILE_KEYED };

constexpr int OVERLAY_PASSES = 3;
constexpr int OVERLAY_CODES = ATTR_UNDER + 1;

// What each attribute code draws over an actor, pass by pass: the foot row, the row above it,
// and the row holding the pixel just above the image's top.
constexpr CellDrawing OVERLAY[OVERLAY_PASSES][OVERLAY_CODES] = {
    {DRAW_NOTHING, DRAW_NOTHING, OWN_TILE_OPAQUE, NEXT_TILE_KEYED, NEXT_TILE_KEYED,
     OWN_TILE_OPAQUE},
    {DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, NEXT_TILE_KEYED, OWN_TILE_OPAQUE},
    {DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, NEXT_TILE_KEYED, DRAW_NOTHING},
};

void draw_overlay_cell(int pass, int16_t col, int16_t row) {
  uint8_t tile, attr;
  if (!map_cell(col, row, &tile, &attr) || attr >= OVERLAY_CODES || tile == 0) return;
  int16_t x = int16_t(col * CELL_SIZE - camera_x);
  int16_t y = int16_t(row * CELL_SIZE - camera_y);
  switch (OVERLAY[pass][attr]) {
    case OWN_TILE_OPAQUE:
      blit_image(x, y, tile_image(tile));
      break;
    case NEXT_TILE_KEYED:
      blit_image_keyed(x, y, tile_image(tile + 1));
      break;
    case DRAW_NOTHING:
      break;
  }
}

}  // namespace

void draw_actor(int16_t n) {
  const Image* image = actor_image(n);
  if (!image) return;
  const Actor& actor = actors[n];
  int16_t w = int16_t(image_width(image));
  int16_t h = int16_t(image_height(image));
  int16_t left = int16_t(actor.x - w / 2);
  int16_t top = int16_t(actor.y - h + 1);
  blit_image_keyed(int16_t(left - camera_x), int16_t(top - camera_y), image);

  int16_t col0 = int16_t(left / CELL_SIZE);
  // The sums wrap as 16-bit values before they are divided, as every coordinate does.
  int16_t col1 = int16_t(int16_t(left + w) / CELL_SIZE);
  const int16_t rows[OVERLAY_PASSES] = {
      int16_t(actor.y / CELL_SIZE),
      int16_t(int16_t(actor.y - CELL_SIZE) / CELL_SIZE),
      int16_t(int16_t(actor.y - h) / CELL_SIZE),
  };
  for (int pass = 0; pass < OVERLAY_PASSES; ++pass)
    for (int col = col0; col <= col1; ++col) draw_overlay_cell(pass, int16_t(col), rows[pass]);
}

void draw_actors() {
  int16_t list[ACTOR_CAPACITY];
  // Each entry's y rides along with it, so the sort compares without looking into the table.
  int16_t ys[ACTOR_CAPACITY];
  int k = 0;
  for (int16_t n = 0; n < actor_count && n < ACTOR_CAPACITY; ++n) {
    if (actors[n].active) {
      list[k] = n;
      ys[k++] = actors[n].y;
    }
  }
  // The plain exchange sort: its order among equal y is part of the picture.
  for (int i = 0; i + 1 < k; ++i) {
    for (int j = i + 1; j < k; ++j) {
      if (ys[i] > ys[j]) {
        std::swap(list[i], list[j]);
        std::swap(ys[i], ys[j]);
      }
    }
  }
  for (int i = 0; i < k; ++i) draw_actor(list[i]);
}

void draw_scene() {
  draw_map();
  draw_actors();
}
