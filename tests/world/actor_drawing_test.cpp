#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/map_drawing.h"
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
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel(x, y)) << ", expected "
                      << int(expected);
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
        OverlayCase{"UnderTallReachesTheRowAboveTheTop",
                    40,
                    79,
                    16,
                    40,
                    ATTR_UNDER_OVERLAY,
                    {2, 3, 4},
                    2,
                    3},
        OverlayCase{"OpaqueUnderFootRowAndRowAbove", 40, 79, 16, 40, ATTR_UNDER, {3, 4}, 2, 3},
        OverlayCase{"BehindHidesTheFootRow", 40, 79, 16, 40, ATTR_BEHIND, {4}, 2, 3},
        OverlayCase{
            "BehindOverlayKeyedOnTheFootRow", 40, 79, 16, 40, ATTR_BEHIND_OVERLAY, {4}, 2, 3},
        OverlayCase{"SolidDrawsNothing", 40, 79, 16, 40, ATTR_SOLID, {}, 0, -1},
        OverlayCase{"CodeAboveFiveDrawsNothing", 40, 79, 16, 40, 9, {}, 0, -1},
        OverlayCase{"WideImageSpansThreeColumns", 40, 79, 22, 24, ATTR_UNDER_OVERLAY, {3, 4}, 1, 3},
        OverlayCase{"FeetOnRowZero", 40, 7, 16, 16, ATTR_UNDER_OVERLAY, {0}, 2, 3},
        OverlayCase{"TallImageOnRowZeroSkipsTheRowAbove", 40, 15, 16, 40, ATTR_UNDER, {0}, 2, 3},
        OverlayCase{"LeftEdge", 8, 79, 22, 24, ATTR_UNDER_OVERLAY, {3, 4}, 0, 1},
        OverlayCase{"RightEdgeReachesPastTheMap",
                    472,
                    199,
                    16,
                    24,
                    ATTR_UNDER_OVERLAY,
                    {10, 11, 12},
                    29,
                    30,
                    160,
                    100},
        OverlayCase{"CameraOffset", 40, 79, 16, 24, ATTR_UNDER_OVERLAY, {3, 4}, 2, 3, 5, 3},
        // The image lies wholly off the screen, yet one of its overlay cells shows.
        OverlayCase{"ImageBelowTheScreenRowAboveItsTopShows",
                    40,
                    223,
                    16,
                    24,
                    ATTR_UNDER_OVERLAY,
                    {12, 13},
                    2,
                    3},
        OverlayCase{"ImageAboveTheScreenFootRowShows",
                    40,
                    99,
                    16,
                    24,
                    ATTR_UNDER_OVERLAY,
                    {4, 5, 6},
                    2,
                    3,
                    0,
                    100},
        OverlayCase{"ImageRightOfTheScreenFirstColumnShows",
                    338,
                    79,
                    16,
                    24,
                    ATTR_UNDER_OVERLAY,
                    {3, 4},
                    20,
                    21,
                    5,
                    0},
        OverlayCase{"ImageLeftOfTheScreenLastColumnShows",
                    92,
                    79,
                    16,
                    24,
                    ATTR_UNDER_OVERLAY,
                    {3, 4},
                    5,
                    6,
                    100,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LargeTileCase {
  const char* name;
  uint16_t tile_w, tile_h;
  int16_t camera_x, camera_y;
  int probe_x, probe_y;  // a screen pixel that only the overlay tile covers
  int16_t actors;        // with many, those far from the screen are passed over
};

void PrintTo(const LargeTileCase& c, std::ostream* os) { *os << c.name << " " << c.actors; }

class LargeTile : public WorldTest, public ::testing::WithParamInterface<LargeTileCase> {};

// A tile image larger than its cell, drawn from a cell wholly off the screen, still reaches in.
TEST_P(LargeTile, ReachesIntoTheScreenFromACellBeyondItsEdge) {
  const LargeTileCase& c = GetParam();
  make_tiles(2);
  tile_bank[2] = solid_image(c.tile_w, c.tile_h, 3);
  tile_count = 3;
  make_sprites(8, 16, 24);
  load_plain_map(30, 20, 2, ATTR_UNDER_OVERLAY);
  place_actor(0, 40, 80, 0, DIR_DOWN, 0, 0);
  // Actors that draw nothing, far down the map.
  for (int16_t n = 1; n < c.actors; ++n) place_actor(n, 400, 300, -1, DIR_DOWN, 0, 0);
  camera_x = c.camera_x;
  camera_y = c.camera_y;
  draw_map();
  ASSERT_EQ(pixel(c.probe_x, c.probe_y), tile_colour(2));
  draw_actors();
  EXPECT_EQ(pixel(c.probe_x, c.probe_y), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeTile,
    ::testing::Values(LargeTileCase{"WideFromTheLeft", 120, 16, 150, 0, 10, 70, 1},
                      LargeTileCase{"WideFromTheLeft", 120, 16, 150, 0, 10, 70, 40},
                      LargeTileCase{"TallFromAbove", 16, 120, 0, 150, 40, 10, 1},
                      LargeTileCase{"TallFromAbove", 16, 120, 0, 150, 40, 10, 40}),
    [](const auto& info) {
      return std::string(info.param.name) + "_" + std::to_string(info.param.actors) + "Actors";
    });

// Random scenes with actors all about the screen's edges and a few far off: drawing them all
// at once, in the kept depth order and passing over the far ones, gives the same picture as
// drawing each in turn in the order of a fresh exchange sort.
TEST_F(WorldTest, AllActorsAtOnceDrawWhatEachDrawsInTurn) {
  std::mt19937 random(7);
  clear_bank(tile_bank, &tile_count);
  for (int t = 0; t < 12; ++t) {
    // The last tile is larger than a cell; a few pixels of each are transparent.
    uint16_t size = t == 11 ? 40 : 16;
    tile_bank[t] = solid_image(size, size, uint8_t(1 + t));
    for (int i = t; i < size * size; i += 7) image_pixels(tile_bank[t])[i] = TRANSPARENT_COLOUR;
  }
  tile_count = 12;
  clear_bank(sprite_bank, &sprite_count);
  const uint16_t sizes[][2] = {{16, 24}, {8, 8}, {40, 60}, {24, 16}, {1, 1}, {90, 30}};
  for (int k = 0; k < 16; ++k)
    sprite_bank[k] = solid_image(sizes[k % 6][0], sizes[k % 6][1], sprite_colour(k));
  sprite_count = 16;

  const int16_t counts[] = {1, 31, 32, 60, 200};
  int scenes_with_actors_seen = 0;
  for (int scene = 0; scene < 30; ++scene) {
    std::vector<uint8_t> tiles(40 * 30), attrs(40 * 30);
    for (size_t i = 0; i < tiles.size(); ++i) {
      tiles[i] = uint8_t(random() % 12);
      attrs[i] = uint8_t(random() % 7);
    }
    load_map(40, 30, tiles, attrs);
    camera_x = int16_t(random() % (40 * 16 - FRAME_WIDTH));
    camera_y = int16_t(random() % (30 * 16 - FRAME_HEIGHT));
    std::memset(actors, 0, sizeof actors);
    actor_count = 1;
    int16_t count = counts[scene % std::size(counts)];
    for (int16_t n = 0; n < count; ++n) {
      bool far = random() % 5 == 0;
      int16_t x = int16_t(camera_x - 150 + int(random() % (far ? 2000 : 620)));
      int16_t y = int16_t(camera_y - 120 + int(random() % (far ? 2000 : 440)));
      int16_t sprite_base = int16_t(random() % 10 == 0 ? -1 : random() % 9);
      place_actor(n, x, y, sprite_base, int16_t(random() % 4), 0, 0);
      actors[n].frame = int16_t(random() % 2);
    }
    draw_map();
    std::vector<uint8_t> map_only(back_buffer, back_buffer + FRAME_BYTES);
    draw_actors();
    std::vector<uint8_t> at_once(back_buffer, back_buffer + FRAME_BYTES);
    draw_map();
    for (int16_t n : exchange_sorted_actors()) draw_actor(n);
    std::vector<uint8_t> in_turn(back_buffer, back_buffer + FRAME_BYTES);
    ASSERT_TRUE(at_once == in_turn) << "scene " << scene << ", " << count << " actors";
    scenes_with_actors_seen += in_turn != map_only;
  }
  EXPECT_GT(scenes_with_actors_seen, 20);
}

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

// In a crowd the far ones are judged from the banks' largest images, kept from drawing to
// drawing: an image made larger since must be seen, or an actor it now brings onto the screen
// would be passed over.
TEST_F(WorldTest, CrowdSeesAnImageThatGrewSinceTheLastDrawing) {
  make_tiles(1);
  make_sprites(8, 16, 24);
  load_plain_map(60, 40);
  camera_x = 320;
  camera_y = 160;
  for (int16_t n = 0; n < 40; ++n) place_actor(n, int16_t(40 + 8 * n), 600, 0, DIR_UP, 0, 0);
  // Actor 1 stands 100 pixels left of the screen, facing down.
  place_actor(1, 220, 271, 0, DIR_DOWN, 0, 0);
  draw_map();
  draw_actors();
  EXPECT_EQ(pixel(0, 100), tile_colour(1));
  free_image(sprite_bank[2]);
  sprite_bank[2] = solid_image(240, 24, sprite_colour(2));
  draw_map();
  draw_actors();
  EXPECT_EQ(pixel(0, 100), sprite_colour(2));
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
  load_plain_map(2047, 31, 1, ATTR_UNDER_OVERLAY);
  place_actor(1, 32760, 80, 0, DIR_DOWN, 0, 0);
  camera_x = 32600;
  camera_y = 0;
  clear_back_buffer(0);
  draw_actor(1);
  EXPECT_EQ(pixel(160, 70), sprite_colour(2));

  // y -32753: y - 16 wraps to 32767, so the pass for the row above the feet examines row 2047,
  // which no map the game loads has (2047 rows at most, 0 to 2046): nothing is drawn there.
  load_plain_map(31, 2047, 1, ATTR_UNDER);
  place_actor(1, 40, -32752, 0, DIR_DOWN, 0, 0);
  ASSERT_EQ(actors[1].y, -32753);
  camera_x = 0;
  camera_y = int16_t(2047 * 16);
  clear_back_buffer(0);
  draw_actor(1);
  EXPECT_EQ(pixel(33, 1), 0);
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

// A scene kept from the frame before stands in only while it is the same scene: after every
// change a frame may see, draw_scene gives the pixels of the map and the actors drawn afresh.
class KeptScene : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    make_overlay_tiles();
    make_keyed_sprites(16, 24);
    load_plain_map(40, 30, GROUND_TILE, ATTR_NONE);
    for (int16_t n = 1; n <= 5; ++n) place_actor(n, int16_t(40 + 32 * n), 96, 0, DIR_DOWN, 0, 0);
    camera_x = 16;
    camera_y = 8;
  }

  void expect_fresh_scene(const std::string& step) {
    EXPECT_EQ(kept_against_fresh(draw_scene,
                                 [] {
                                   draw_whole_map();
                                   draw_actors();
                                 }),
              "")
        << step;
  }
};

TEST_F(KeptScene, EveryChangeToWhatTheSceneShowsIsDrawn) {
  struct Step {
    const char* name;
    void (*change)();
  };
  const Step steps[] = {
      {"first frame", [] {}},
      {"nothing changed", [] {}},
      {"an actor a pixel on", [] { actors[2].x = int16_t(actors[2].x + 1); }},
      {"an actor's walking frame", [] { actors[3].frame = 1; }},
      {"an actor's direction", [] { actors[3].direction = DIR_LEFT; }},
      {"an actor gone", [] { actors[4].active = 0; }},
      {"one actor more", [] { place_actor(6, 120, 140, 8, DIR_UP, 0, 0); }},
      {"fewer actors counted", [] { actor_count = 4; }},
      {"a cell in front of an actor", [] { set_attr(4, 5, ATTR_UNDER); }},
      {"a cell's tile", [] { tile_layer[5 * map_width + 6] = 1; }},
      {"a sprite replaced",
       [] {
         free_image(sprite_bank[0]);
         sprite_bank[0] = solid_image(16, 24, 250);
       }},
      {"two sprites swapped", [] { std::swap(sprite_bank[0], sprite_bank[2]); }},
      {"the camera a pixel on", [] { camera_x = int16_t(camera_x + 1); }},
      {"the camera still", [] {}},
      {"the camera past the map's right edge",
       [] {
         camera_x = 2000;
         camera_y = 8;
       }},
      {"the camera back over the map",
       [] {
         camera_x = 17;
         camera_y = 8;
       }},
      {"the map drawn elsewhere in between",
       [] {
         camera_x = 100;
         draw_map();
         tile_layer[5 * map_width + 7] = 1;
         camera_x = 17;
         draw_map();
       }},
      {"a tile replaced",
       [] {
         free_image(tile_bank[1]);
         tile_bank[1] = solid_image(16, 16, 9);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    expect_fresh_scene(step.name);
    expect_fresh_scene(std::string(step.name) + ", then nothing");
  }
}

}  // namespace
