#include <set>
#include <string>
#include <vector>

#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"
#include "world_fixture.h"

namespace {

constexpr uint8_t GROUND_TILE = 2;
constexpr uint8_t OVERLAY_COLOUR = 3;  // the left half of tile 3, the tile after the ground

// Tile 3 is the overlay picture: its right half is transparent.
void make_overlay_tiles() {
  tile_bank[0] = solid_image(16, 16, 1);
  tile_bank[1] = solid_image(16, 16, tile_colour(GROUND_TILE));
  tile_bank[2] = solid_image(16, 16, OVERLAY_COLOUR);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) image_pixels(tile_bank[2])[y * 16 + x] = TRANSPARENT_COLOUR;
  tile_count = 3;
}

// Sprites whose first column is transparent, to show that actors are drawn keyed.
void make_keyed_sprites(uint16_t width, uint16_t height) {
  clear_bank(sprite_bank, &sprite_count);
  for (int k = 0; k < 24; ++k) {
    sprite_bank[k] = solid_image(width, height, sprite_colour(k));
    for (int y = 0; y < height; ++y) image_pixels(sprite_bank[k])[y * width] = TRANSPARENT_COLOUR;
  }
  sprite_count = 24;
}

struct OverlayCase {
  const char* name;
  int16_t x, y;
  uint16_t w, h;
  uint8_t code;
  std::set<int> rows;  // cells drawn over the actor: these rows...
  int col0, col1;      // ...by these columns
  int16_t camera_x = 0, camera_y = 0;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class Overlay : public WorldTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(Overlay, RedrawsTheCellsInFrontOfTheActor) {
  const OverlayCase& c = GetParam();
  make_overlay_tiles();
  make_keyed_sprites(c.w, c.h);
  load_plain_map(30, 20, GROUND_TILE, c.code);
  place_actor(1, c.x, 0, 0, DIR_DOWN, 0, 0);
  actors[1].y = c.y;
  camera_x = c.camera_x;
  camera_y = c.camera_y;
  draw_map();
  draw_actors();

  bool own_tile = c.code == ATTR_BEHIND || c.code == ATTR_UNDER;
  int left = c.x - c.w / 2, top = c.y - c.h + 1;
  int wrong = 0;
  for (int y = 0; y < FRAME_HEIGHT; ++y) {
    for (int x = 0; x < FRAME_WIDTH; ++x) {
      int px = x + c.camera_x, py = y + c.camera_y;
      uint8_t expected = tile_colour(GROUND_TILE);
      if (px > left && px < left + c.w && py >= top && py <= c.y) expected = sprite_colour(2);
      int col = px / 16, row = py / 16;
      if (c.rows.count(row) && col >= c.col0 && col <= c.col1) {
        if (own_tile)
          expected = tile_colour(GROUND_TILE);
        else if (px % 16 < 8)
          expected = OVERLAY_COLOUR;
      }
      if (pixel(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel(x, y))
                      << ", expected " << int(expected);
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overlay,
    ::testing::Values(
        // Column 3 is examined although the image ends at pixel column 47.
        OverlayCase{"Under16x24", 40, 79, 16, 24, ATTR_UNDER_OVERLAY, {3, 4}, 2, 3},
        OverlayCase{"Under16x16", 40, 79, 16, 16, ATTR_UNDER_OVERLAY, {3, 4}, 2, 3},
        OverlayCase{"UnderTallReachesTheRowAboveTheTop", 40, 79, 16, 40, ATTR_UNDER_OVERLAY,
                    {2, 3, 4}, 2, 3},
        OverlayCase{"OpaqueUnderFootRowAndRowAbove", 40, 79, 16, 40, ATTR_UNDER, {3, 4}, 2, 3},
        OverlayCase{"BehindHidesTheFootRow", 40, 79, 16, 40, ATTR_BEHIND, {4}, 2, 3},
        OverlayCase{"BehindOverlayKeyedOnTheFootRow", 40, 79, 16, 40, ATTR_BEHIND_OVERLAY, {4}, 2,
                    3},
        OverlayCase{"SolidDrawsNothing", 40, 79, 16, 40, ATTR_SOLID, {}, 0, -1},
        OverlayCase{"CodeAboveFiveDrawsNothing", 40, 79, 16, 40, 9, {}, 0, -1},
        OverlayCase{"WideImageSpansThreeColumns", 40, 79, 22, 24, ATTR_UNDER_OVERLAY, {3, 4}, 1,
                    3},
        OverlayCase{"FeetOnRowZero", 40, 7, 16, 16, ATTR_UNDER_OVERLAY, {0}, 2, 3},
        OverlayCase{"TallImageOnRowZeroSkipsTheRowAbove", 40, 15, 16, 40, ATTR_UNDER, {0}, 2, 3},
        OverlayCase{"LeftEdge", 8, 79, 22, 24, ATTR_UNDER_OVERLAY, {3, 4}, 0, 1},
        OverlayCase{"RightEdgeReachesPastTheMap", 472, 199, 16, 24, ATTR_UNDER_OVERLAY, {10, 11, 12},
                    29, 30, 160, 100},
        OverlayCase{"CameraOffset", 40, 79, 16, 24, ATTR_UNDER_OVERLAY, {3, 4}, 2, 3, 5, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, OverlayTilesBeyondTheBankAreSkipped) {
  make_tiles(3);
  make_sprites(8, 16, 24);
  // Tile 0 names no image; tile 3's next image does not exist; tile 9 is beyond the bank.
  std::vector<uint8_t> tiles(20 * 13, 0), attrs(20 * 13, ATTR_UNDER_OVERLAY);
  tiles[4 * 20 + 2] = 3;
  tiles[3 * 20 + 2] = 9;
  attrs[3 * 20 + 3] = ATTR_UNDER;
  load_map(20, 13, tiles, attrs);
  place_actor(1, 40, 80, 0, DIR_DOWN, 0, 0);
  clear_back_buffer(0);
  draw_actors();
  for (int y = 56; y <= 79; ++y)
    for (int x = 32; x <= 47; ++x) ASSERT_EQ(pixel(x, y), sprite_colour(2)) << x << ", " << y;
}

TEST_F(WorldTest, ActorsWithoutAnImageDrawNothingNotEvenOverlays) {
  make_overlay_tiles();
  make_sprites(8, 16, 24);
  load_plain_map(20, 13, GROUND_TILE, ATTR_UNDER_OVERLAY);
  place_actor(1, 40, 80, -1, DIR_DOWN, 0, 0);
  place_actor(2, 80, 80, 7, DIR_DOWN, 0, 0);  // image 9 is beyond the bank
  clear_back_buffer(0);
  draw_actors();
  for (int i = 0; i < FRAME_BYTES; ++i) ASSERT_EQ(back_buffer[i], 0) << i;
  actors[1].active = 0;
  actors[2].active = 0;
  actors[0].active = 0;
  draw_actors();
  for (int i = 0; i < FRAME_BYTES; ++i) ASSERT_EQ(back_buffer[i], 0) << i;
}

// Overlay columns and rows are 16-bit values: near the ends of the range they wrap before the
// division, as the coordinates do.
TEST_F(WorldTest, OverlayColumnsAndRowsWrapAsSixteenBitValues) {
  make_tiles(3);
  make_sprites(8, 16, 16);
  // x 32760: left + w = 32768 wraps to -32768, so the last column lies before the first and no
  // overlay column is examined: nothing covers the sprite.
  load_plain_map(2049, 31, 1, ATTR_UNDER_OVERLAY);
  place_actor(1, 32760, 80, 0, DIR_DOWN, 0, 0);
  camera_x = 32600;
  camera_y = 0;
  clear_back_buffer(0);
  draw_actor(1);
  EXPECT_EQ(pixel(160, 70), sprite_colour(2));

  // y -32753: y - 16 wraps to 32767, so the pass for the row above the feet examines row 2047.
  load_plain_map(31, 2048, 1, ATTR_UNDER);
  place_actor(1, 40, -32752, 0, DIR_DOWN, 0, 0);
  ASSERT_EQ(actors[1].y, -32753);
  camera_x = 0;
  camera_y = int16_t(2047 * 16);
  clear_back_buffer(0);
  draw_actor(1);
  EXPECT_EQ(pixel(33, 1), tile_colour(1));
}

TEST_F(WorldTest, LowerFeetAreDrawnLaterAndTheExchangeOrderDecidesTies) {
  make_tiles(1);
  make_sprites(24, 16, 40);
  load_plain_map(20, 13);
  // Collected 1, 2, 3; the exchange sort gives 3, 2, 1, so actor 1 ends on top of actor 2.
  place_actor(1, 40, 96, 0, DIR_DOWN, 0, 0);
  place_actor(2, 40, 96, 8, DIR_DOWN, 0, 0);
  place_actor(3, 40, 80, 16, DIR_DOWN, 0, 0);
  draw_map();
  draw_actors();
  EXPECT_EQ(pixel(40, 50), sprite_colour(18));  // only actor 3 reaches this high
  EXPECT_EQ(pixel(40, 60), sprite_colour(2));   // actor 1, over 2 and 3
  EXPECT_EQ(pixel(40, 95), sprite_colour(2));
  EXPECT_EQ(actors[1].y, 95);
  EXPECT_EQ(actors[3].y, 79);
}

}  // namespace
