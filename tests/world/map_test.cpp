#include <string>
#include <vector>

#include "platform/data_files.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world_fixture.h"

namespace {

struct CameraCase {
  int16_t map_width, map_height;
  int16_t x, y;
  int16_t expect_x, expect_y;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << c.map_width << " x " << c.map_height << " map, (" << c.x << ", " << c.y << ")";
}

class CameraClamp : public WorldTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraClamp, ClampsUpperBoundsBeforeLowerOnes) {
  const CameraCase& c = GetParam();
  load_plain_map(c.map_width, c.map_height);
  set_camera(c.x, c.y);
  EXPECT_EQ(camera_x, c.expect_x);
  EXPECT_EQ(camera_y, c.expect_y);
}

// The upper bound is the map's pixel size less the frame: 40 x 16 - 320 = 320 and 30 x 16 - 200 =
// 280. For a map of 10 columns it is 160 - 320 = -160, so the lower bound has to come last to
// bring the camera back to 0; in the other order it would end at -160.
INSTANTIATE_TEST_SUITE_P(
    Maps, CameraClamp,
    ::testing::Values(CameraCase{40, 30, 900, 900, 320, 280}, CameraCase{40, 30, -5, 900, 0, 280},
                      CameraCase{40, 30, 100, -1, 100, 0}, CameraCase{40, 30, 320, 280, 320, 280},
                      CameraCase{40, 30, 321, 281, 320, 280}, CameraCase{10, 8, 0, 0, 0, 0},
                      CameraCase{10, 8, 50, 40, 0, 0}, CameraCase{10, 8, -10, -10, 0, 0},
                      CameraCase{10, 8, 900, 900, 0, 0}));

// Tile numbers vary from cell to cell and include 0 and numbers beyond the bank, which show
// colour 0 like the space around the map.
constexpr int BANK_TILES = 150;

// The formula stays within 1 to 150, so 0 and 200 come from the two special cells alone. Cell (2,
// 1) gets 1 + (14 + 13) % 150 = 28.
uint8_t varied_tile(int col, int row) {
  if (col == 5 && row == 3) return 0;
  if (col == 6 && row == 3) return 200;
  return uint8_t(1 + (col * 7 + row * 13) % BANK_TILES);
}

class DrawMap : public WorldTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    make_tiles(BANK_TILES);
    std::vector<uint8_t> tiles, attrs(40 * 30, ATTR_SOLID);
    for (int row = 0; row < 30; ++row)
      for (int col = 0; col < 40; ++col) tiles.push_back(varied_tile(col, row));
    load_map(40, 30, tiles, attrs);
  }
};

// Every pixel of the frame shows the cell under map pixel (x + camera_x, y + camera_y).
TEST_P(DrawMap, EveryScreenPixelShowsTheTileOfItsMapCell) {
  // Written directly, because set_camera would clamp positions such as (-2000, 5000) before
  // draw_map saw them.
  camera_x = int16_t(GetParam().first);
  camera_y = int16_t(GetParam().second);
  clear_back_buffer(77);  // nothing may be left undrawn
  draw_map();
  int wrong = 0;
  for (int y = 0; y < FRAME_HEIGHT; ++y) {
    for (int x = 0; x < FRAME_WIDTH; ++x) {
      int px = x + camera_x, py = y + camera_y;
      uint8_t expected = 0;
      // The signs are tested before dividing because integer division truncates towards zero:
      // pixel -5 would give column 0 and pass for part of the map.
      if (px >= 0 && py >= 0 && px < 40 * 16 && py < 30 * 16) {
        int tile = varied_tile(px / 16, py / 16);
        expected = tile >= 1 && tile <= BANK_TILES ? tile_colour(tile) : 0;
      }
      // The left condition comes first so that wrong counts just the differing pixels; reports
      // stop after five, but the count goes on.
      if (pixel(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel(x, y)) << ", expected "
                      << int(expected);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// (37, 21) puts cell (2 + i, 1 + j) at (16i - 5, 16j - 5); the others are multiples of 16,
// the clamped corner, and cameras outside the clamped range as a script can set them.
INSTANTIATE_TEST_SUITE_P(Cameras, DrawMap,
                         ::testing::Values(std::pair{37, 21}, std::pair{0, 0}, std::pair{32, 48},
                                           std::pair{320, 280}, std::pair{-5, -3},
                                           std::pair{-40, 7}, std::pair{600, 450},
                                           std::pair{-2000, 5000}));

// The kept picture stands in for a fresh drawing only while it is one: after every change a
// frame may see, draw_map gives the pixels that drawing every cell gives.
class KeptMap : public DrawMap {
 protected:
  // draw_map over a frame of another colour, against every cell drawn afresh.
  void expect_fresh_frame(const std::string& step) {
    EXPECT_EQ(kept_against_fresh([] { draw_map(); }, draw_whole_map), "")
        << step << ", camera (" << camera_x << ", " << camera_y << ")";
  }

  // The camera moved by (dx, dy) count times, a frame after each move.
  void walk(int dx, int dy, int count) {
    for (int k = 0; k < count; ++k) {
      camera_x = int16_t(camera_x + dx);
      camera_y = int16_t(camera_y + dy);
      expect_fresh_frame("walk (" + std::to_string(dx) + ", " + std::to_string(dy) + ") step " +
                         std::to_string(k));
    }
  }

  static uint8_t& tile_at(int col, int row) { return tile_layer[row * map_width + col]; }
};

TEST_F(KeptMap, CameraMovesOfEveryKindGiveFreshFrames) {
  camera_x = 37;
  camera_y = 21;
  expect_fresh_frame("first frame");
  expect_fresh_frame("the same camera");
  // Single pixels each way and diagonally, whole cells, a cell and one more, a long jump, and
  // walks long enough to wrap round the kept picture several times.
  const int moves[][3] = {{1, 0, 20},   {-1, 0, 20}, {0, 1, 20},    {0, -1, 20}, {1, 1, 5},
                          {-1, 1, 5},   {2, -2, 9},  {16, 0, 3},    {0, 16, 3},  {-16, -16, 2},
                          {17, 0, 1},   {-1, 0, 2},  {0, -17, 1},   {0, 1, 2},   {-7, 5, 3},
                          {100, 90, 1}, {1, 2, 120}, {-2, -1, 150}, {0, 0, 2}};
  for (const auto& m : moves) walk(m[0], m[1], m[2]);
  // Past the map's right and bottom edges, where cells show no map, and to its origin.
  camera_x = 300;
  camera_y = 250;
  walk(3, 4, 15);
  // Wholly past those edges, as a script can put the camera.
  camera_x = 2000;
  camera_y = 100;
  walk(1, 1, 3);
  camera_x = 100;
  camera_y = 1500;
  walk(1, -1, 3);
  camera_x = 0;
  camera_y = 0;
  walk(0, 0, 1);
  walk(1, 1, 3);
  walk(-1, -1, 3);
}

TEST_F(KeptMap, ChangedCellsAndTilesAreDrawn) {
  camera_x = 40;
  camera_y = 24;
  expect_fresh_frame("first frame");
  tile_at(5, 4) = 9;
  expect_fresh_frame("a visible cell's tile changed");
  tile_at(24, 4) = 0;
  expect_fresh_frame("a cell out of view changed");
  walk(4, 0, 20);  // brings column 24 into view
  tile_at(25, 5) = 3;
  walk(-1, 0, 1);
  std::swap(tile_bank[2], tile_bank[3]);
  expect_fresh_frame("two tiles swapped in the bank");
  free_image(tile_bank[8]);
  tile_bank[8] = solid_image(16, 16, 201);
  expect_fresh_frame("a tile replaced");
  tile_count = 100;
  expect_fresh_frame("fewer tiles in the bank");
  std::vector<uint8_t> other(40 * 30, 7), attrs(40 * 30, ATTR_NONE);
  load_map(40, 30, other, attrs);
  expect_fresh_frame("another map of the same size");
  walk(1, 1, 2);
  load_map(12, 9, std::vector<uint8_t>(108, 4), std::vector<uint8_t>(108, ATTR_NONE));
  walk(0, 0, 1);
}

TEST_F(KeptMap, CamerasLeftOfTheMapAndOddTilesAreDrawnEveryTime) {
  camera_x = 3;
  camera_y = 2;
  expect_fresh_frame("first frame");
  walk(-1, -1, 6);  // to (-3, -4): strips before the map show no map
  walk(1, 1, 6);
  // A tile larger than a cell reaches into the cells after it, so nothing is kept.
  free_image(tile_bank[0]);
  tile_bank[0] = solid_image(24, 20, 150);
  expect_fresh_frame("a tile larger than a cell");
  walk(1, 0, 3);
  free_image(tile_bank[0]);
  tile_bank[0] = solid_image(16, 16, tile_colour(1));
  walk(0, 1, 3);
}

TEST_F(WorldTest, TileOneShowsTheFirstBankEntry) {
  tile_bank[0] = solid_image(16, 16, 42);
  tile_count = 1;
  load_plain_map(20, 13, 1);
  draw_map();
  EXPECT_EQ(pixel(0, 0), 42);
  EXPECT_EQ(pixel(319, 199), 42);
}

TEST_F(WorldTest, SecondMapReplacesTheFirstAndKeepsTheCamera) {
  load_plain_map(40, 30, 3, ATTR_SOLID);
  set_camera(100, 50);
  // 108 is 12 x 9, one byte a cell in each layer. This map is smaller than the frame, so
  // set_camera would now give (0, 0); loading alone leaves (100, 50).
  load_map(12, 9, std::vector<uint8_t>(108, 4), std::vector<uint8_t>(108, ATTR_BEHIND));
  EXPECT_EQ(map_width, 12);
  EXPECT_EQ(map_height, 9);
  EXPECT_EQ(camera_x, 100);
  EXPECT_EQ(camera_y, 50);
  uint8_t tile = 0, attr = 0;
  ASSERT_TRUE(map_cell(11, 8, &tile, &attr));
  EXPECT_EQ(tile, 4);
  EXPECT_EQ(attr, ATTR_BEHIND);
  EXPECT_FALSE(map_cell(12, 8, &tile, &attr));
  EXPECT_FALSE(map_cell(0, 9, &tile, &attr));
  EXPECT_FALSE(map_cell(-1, 0, &tile, &attr));
}

TEST_F(WorldTest, HeaderBytesAndTrailingBytesAreIgnored) {
  std::vector<uint8_t> tiles{1, 2, 3, 4, 5, 6}, attrs{0, 1, 2, 3, 4, 5};
  for (uint8_t header : {0x00, 0xFF, 0x5A}) {
    std::vector<uint8_t> bytes = map_file_bytes(3, 2, tiles, attrs, header);
    // One byte too many is accepted, whereas a file one byte short is refused, as SHORT.MAP shows
    // below.
    bytes.push_back(9);
    dir.write("H.MAP", bytes);
    ASSERT_TRUE(load_map_file("H.MAP"));
    ASSERT_EQ(map_width, 3);
    ASSERT_EQ(map_height, 2);
    EXPECT_EQ(std::vector<uint8_t>(tile_layer, tile_layer + 6), tiles);
    EXPECT_EQ(std::vector<uint8_t>(attr_layer, attr_layer + 6), attrs);
  }
}

struct BadMap {
  const char* name;
  std::vector<uint8_t> bytes;  // empty: no file at all
  const char* error;
};

// Builds a header without layers, then pads with 1s or cuts to total bytes, so that the stated
// size and the real length can disagree. A matching file has 25 + 2 x width x height bytes, 2425
// for 40 x 30.
std::vector<uint8_t> sized_file(int16_t width, int16_t height, size_t total) {
  std::vector<uint8_t> bytes = map_file_bytes(width, height, {}, {});
  bytes.resize(total, 1);
  return bytes;
}

TEST_F(WorldTest, BadMapFilesFailAndLeaveTheCurrentMapAsItWas) {
  const std::vector<BadMap> cases = {
      {"GONE.MAP", {}, "GONE.MAP: cannot open"},
      {"TINY.MAP", std::vector<uint8_t>(24, 0),
       "TINY.MAP: 24 bytes, too short to hold the map sizes"},
      {"ZERO.MAP", sized_file(0, 5, 100), "ZERO.MAP: 0 x 5 cells, expected 1 to 65535 cells"},
      // The sides are signed: named as the file holds them, not as the game reads them.
      {"NEG.MAP", sized_file(-3, -4, 100),
       "NEG.MAP: 65533 x 65532 cells, more than 2047 a side: the sides are signed 16-bit numbers"},
      {"LONG.MAP", sized_file(1, -1, 100),
       "LONG.MAP: 1 x 65535 cells, more than 2047 a side: the sides are signed 16-bit numbers"},
      // 256 x 256 would wrap to 0 cells in 16 bits.
      {"WRAP.MAP", sized_file(256, 256, 100000),
       "WRAP.MAP: 256 x 256 cells, expected 1 to 65535 cells"},
      {"BIG.MAP", sized_file(300, 300, 100000),
       "BIG.MAP: 300 x 300 cells, expected 1 to 65535 cells"},
      // Cell 2048 would begin at pixel 32768, past the game's 16-bit positions.
      {"WIDE.MAP", sized_file(2048, 1, 5000), "WIDE.MAP: 2048 x 1 cells, more than 2047 a side"},
      {"TALL.MAP", sized_file(1, 4095, 9000), "TALL.MAP: 1 x 4095 cells, more than 2047 a side"},
      // Refused from its size, before a byte is read.
      {"HUGE.MAP", sized_file(2, 2, 131096),
       "HUGE.MAP: 131096 bytes, more than 131095 bytes, the most a .MAP file holds"},
      {"VILLAGE.MAP", sized_file(40, 30, 1200),
       "VILLAGE.MAP: 1200 bytes, expected 2425 for 40 x 30 cells"},
      {"SHORT.MAP", sized_file(40, 30, 2424),
       "SHORT.MAP: 2424 bytes, expected 2425 for 40 x 30 cells"},
  };
  std::vector<uint8_t> tiles{7, 8, 9, 10}, attrs{1, 2, 3, 4};
  load_map(2, 2, tiles, attrs);
  const uint8_t* old_tiles = tile_layer;
  for (const BadMap& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) dir.write(c.name, c.bytes);
    EXPECT_FALSE(load_map_file(c.name));
    EXPECT_EQ(last_load_error().rfind(c.error, 0), 0u) << last_load_error();
    EXPECT_EQ(map_width, 2);
    EXPECT_EQ(map_height, 2);
    EXPECT_EQ(tile_layer, old_tiles);
    EXPECT_EQ(std::vector<uint8_t>(tile_layer, tile_layer + 4), tiles);
    EXPECT_EQ(std::vector<uint8_t>(attr_layer, attr_layer + 4), attrs);
  }
  // The largest map allowed, 65535 cells within 2047 a side, loads.
  dir.write("MAX.MAP", sized_file(1285, 51, 25 + 2 * 65535));
  EXPECT_TRUE(load_map_file("MAX.MAP")) << last_load_error();
}

}  // namespace
