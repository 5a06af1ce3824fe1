// Characters in depth order, each followed by the map cells that stand in front of it.
#include "world/actor_drawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "images/bank_stamp.h"
#include "video/blit.h"
#include "video/frames.h"
#include "world/actor_culling.h"
#include "world/actors.h"
#include "world/depth_order.h"
#include "world/map.h"
#include "world/map_drawing.h"

namespace {

enum CellDrawing { DRAW_NOTHING, OWN_TILE_OPAQUE, NEXT_TILE_KEYED };

constexpr int OVERLAY_PASSES = 3;
constexpr int OVERLAY_CODES = ATTR_UNDER + 1;
// With fewer actors, looking through both banks to pass over the far ones does not pay.
constexpr int MANY_ACTORS = 32;

// What each attribute code draws over an actor, pass by pass: the foot row, the row above it,
// and the row holding the pixel just above the image's top.
constexpr CellDrawing OVERLAY[OVERLAY_PASSES][OVERLAY_CODES] = {
    {DRAW_NOTHING, DRAW_NOTHING, OWN_TILE_OPAQUE, NEXT_TILE_KEYED, NEXT_TILE_KEYED,
     OWN_TILE_OPAQUE},
    {DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, NEXT_TILE_KEYED, OWN_TILE_OPAQUE},
    {DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, DRAW_NOTHING, NEXT_TILE_KEYED, DRAW_NOTHING},
};

void draw_overlay_cell(int pass, int16_t col, int16_t row, int16_t x, int16_t y) {
  uint8_t tile, attr;
  if (!map_cell(col, row, &tile, &attr) || attr >= OVERLAY_CODES || tile == 0) return;
  switch (OVERLAY[pass][attr]) {
    case OWN_TILE_OPAQUE: blit_image(x, y, tile_image(tile)); break;
    case NEXT_TILE_KEYED: blit_image_keyed(x, y, tile_image(tile + 1)); break;
    case DRAW_NOTHING: break;
  }
}

void draw_with_overlay(int16_t n, BankReach& reach) {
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
  // A cell that cannot show is not looked up.
  if (!some_column_may_show(col0, col1, reach)) return;
  const int16_t rows[OVERLAY_PASSES] = {
      int16_t(actor.y / CELL_SIZE),
      int16_t(int16_t(actor.y - CELL_SIZE) / CELL_SIZE),
      int16_t(int16_t(actor.y - h) / CELL_SIZE),
  };
  for (int pass = 0; pass < OVERLAY_PASSES; ++pass) {
    int16_t y = int16_t(rows[pass] * CELL_SIZE - camera_y);
    if (!tile_row_may_show(y, reach)) continue;
    for (int col = col0; col <= col1; ++col) {
      int16_t x = int16_t(col * CELL_SIZE - camera_x);
      if (tile_column_may_show(x, reach)) draw_overlay_cell(pass, int16_t(col), rows[pass], x, y);
    }
  }
}

// The actors of a crowd that may show, in depth order, and what that list was made from: while
// the table, the camera and the banks' largest images stay the same, so does the list.
struct NearList {
  bool made = false;
  Actor table[ACTOR_CAPACITY];
  int16_t table_size;
  int16_t camera_x, camera_y;
  ImageSize sprites, tiles;
  int16_t list[ACTOR_CAPACITY];
  int count = 0;

  bool still_holds(BankReach& reach) const {
    ImageSize s = reach.sprites(), t = reach.tiles();
    return made && table_size == actor_count && camera_x == ::camera_x && camera_y == ::camera_y &&
           s.width == sprites.width && s.height == sprites.height && t.width == tiles.width &&
           t.height == tiles.height && std::memcmp(table, actors, sizeof table) == 0;
  }

  void make(const DepthOrder& order, BankReach& reach) {
    made = true;
    std::memcpy(table, actors, sizeof table);
    table_size = actor_count;
    camera_x = ::camera_x;
    camera_y = ::camera_y;
    sprites = reach.sprites();
    tiles = reach.tiles();
    FarFromScreen far(reach);
    count = 0;
    for (int i = 0; i < order.count; ++i)
      if (!far(actors[order.actors[i]])) list[count++] = order.actors[i];
  }
};

NearList near_list;

// The scene as last drawn, map and actors, kept while the map's picture and all that the
// actors' drawing reads stay as they were: a crowd's wanderers step once a tick, and the frames
// between draw nothing new.
struct KeptScene {
  bool made = false;
  uint32_t map_version = 0;
  int16_t camera_x = 0, camera_y = 0;
  int16_t table_size = 0;
  Actor table[ACTOR_CAPACITY];
  // The attribute codes of the visible cells, row by row: they say which cells stand in front.
  std::vector<uint8_t> attrs;
  BankStamp sprites;
  uint8_t picture[FRAME_BYTES];

  static int drawn_actors() { return std::clamp<int>(actor_count, 0, ACTOR_CAPACITY); }

  template <typename Visit>
  static void each_visible_attr_row(Visit visit) {
    if (!attr_layer) return;
    VisibleCells w = visible_cells();
    for (int row = w.row0; row < w.row1; ++row)
      visit(attr_layer + long(row) * map_width + w.col0, size_t(w.col1 - w.col0));
  }

  bool holds() {
    bool same_sprites = sprites.still_holds(sprite_bank, sprite_count);
    if (!same_sprites || !made || map_version != map_picture_version() || camera_x != ::camera_x ||
        camera_y != ::camera_y || table_size != actor_count)
      return false;
    if (std::memcmp(table, actors, size_t(drawn_actors()) * sizeof(Actor)) != 0) return false;
    size_t at = 0;
    bool same = true;
    each_visible_attr_row([&](const uint8_t* codes, size_t count) {
      same =
          same && at + count <= attrs.size() && std::memcmp(attrs.data() + at, codes, count) == 0;
      at += count;
    });
    return same && at == attrs.size();
  }

  void take() {
    made = true;
    map_version = map_picture_version();
    camera_x = ::camera_x;
    camera_y = ::camera_y;
    table_size = actor_count;
    std::memcpy(table, actors, size_t(drawn_actors()) * sizeof(Actor));
    attrs.clear();
    each_visible_attr_row([&](const uint8_t* codes, size_t count) {
      attrs.insert(attrs.end(), codes, codes + count);
    });
    std::memcpy(picture, back_buffer, FRAME_BYTES);
  }
};

KeptScene kept_scene;

}  // namespace

void draw_actor(int16_t n) {
  BankReach reach;
  draw_with_overlay(n, reach);
}

void draw_actors() {
  BankReach reach;
  // Most actors of a large scene are off the screen; those far from it are passed over unseen.
  if (!near_list.still_holds(reach)) {
    DepthOrder order = depth_order();
    if (order.count < MANY_ACTORS) {
      near_list.made = false;
      for (int i = 0; i < order.count; ++i) draw_with_overlay(order.actors[i], reach);
      return;
    }
    near_list.make(order, reach);
  }
  for (int i = 0; i < near_list.count; ++i) draw_with_overlay(near_list.list[i], reach);
}

void draw_scene() {
  // Only a scene whose map stood still is kept: a walk changes every frame.
  MapPlan map = plan_map();
  bool map_unchanged = map == MapPlan::KEPT_AS_IS;
  if (map_unchanged && kept_scene.holds()) {
    std::memcpy(back_buffer, kept_scene.picture, FRAME_BYTES);
    return;
  }
  draw_map(map);
  draw_actors();
  if (map_unchanged)
    kept_scene.take();
  else
    kept_scene.made = false;
}
