// A reload put in place at a frame top, each kind of file as the game reads it: the current
// scene's map again, with the player and the camera kept inside it; its characters from the new
// actor file, the player kept; the palette with its shade table. Flags, scene, walking speed,
// wandering timer and random state stay; a file that cannot be read keeps what the game had.
#include "host/live/reload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "story/talk.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/palette.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/scene.h"

namespace {

// A .MAP of tile 1 everywhere, no attribute codes.
std::string map_of(int width, int height) {
  std::string bytes(MAP_HEADER_BYTES, '\0');
  for (int side : {width, height}) {
    bytes += char(side & 0xFF);
    bytes += char(side >> 8);
  }
  return bytes + std::string(size_t(width * height), '\1') +
         std::string(size_t(width * height), '\0');
}

class ReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    hold_data_file("FIELD.MAP", map_of(40, 30));
    ASSERT_TRUE(load_map_file("FIELD.MAP"));
    std::strcpy(current_map, "FIELD");
    place_actor(0, 38 * CELL_SIZE + 8, 28 * CELL_SIZE + 16, 0, DIR_LEFT, 0, 0);
    place_actor(1, 3 * CELL_SIZE + 8, 3 * CELL_SIZE + 16, 8, DIR_DOWN, 0, 0);
    set_camera(40 * CELL_SIZE - FRAME_WIDTH, 30 * CELL_SIZE - FRAME_HEIGHT);
  }
  void TearDown() override { reset_game_state(); }
};

TEST_F(ReloadTest, TheScenesMapAndActorsComeInAndThePlayerStaysInsideTheMap) {
  flags[7] = 1;
  scroll_speed = 2;
  npc_timer = 33;
  game_srand(5);
  game_rand();
  const uint32_t random = game_rand_state();
  const Actor player = actors[0];

  // The map shrinks to 24 x 14 cells; the actor file moves character 1, adds
  // character 2, and would put the player at cell (1, 1).
  testing::internal::CaptureStderr();
  put_data_in_place({{"FIELD.MAP", map_of(24, 14)},
                     {"FIELD.DAT",
                      "characters\r\n0 1 1 0 1 0 0\r\n1 5 6 8 1 0 0\r\n"
                      "2 7 7 16 2 0 0\r\n"}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rpg: reloaded FIELD.MAP, FIELD.DAT\n");
  EXPECT_EQ(map_width, 24);
  EXPECT_EQ(map_height, 14);
  // At the last half cell of the map's right and bottom edges, facing as it did.
  EXPECT_EQ(actors[0].x, 24 * CELL_SIZE - GRID_PIXELS);
  EXPECT_EQ(actors[0].y / CELL_SIZE, 13);
  EXPECT_EQ(actors[0].direction, player.direction);
  EXPECT_EQ(actors[0].sprite_base, player.sprite_base);
  EXPECT_EQ(actors[1].x / CELL_SIZE, 5);
  EXPECT_EQ(actors[1].y / CELL_SIZE, 6);
  EXPECT_TRUE(actors[2].active);
  EXPECT_EQ(actors[2].sprite_base, 16);
  EXPECT_EQ(camera_x, 24 * CELL_SIZE - FRAME_WIDTH);
  EXPECT_EQ(camera_y, 14 * CELL_SIZE - FRAME_HEIGHT);
  // The rest of the game as it was; section 0 did not run.
  EXPECT_STREQ(current_map, "FIELD");
  EXPECT_EQ(flags[7], 1);
  for (int flag = 0; flag < FLAG_COUNT; ++flag) EXPECT_EQ(flags[flag], flag == 7) << flag;
  EXPECT_EQ(scroll_speed, 2);
  EXPECT_EQ(npc_timer, 33);
  EXPECT_EQ(game_rand_state(), random);
}

TEST_F(ReloadTest, AnotherScenesFilesAreHeldForItsNextLoadOnly) {
  testing::internal::CaptureStderr();
  put_data_in_place({{"HOUSE.MAP", map_of(24, 14)}, {"HOUSE.DAT", "characters\r\n"}});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(map_width, 40);
  EXPECT_TRUE(actors[1].active);
  ASSERT_TRUE(load_map_file("HOUSE.MAP"));
  EXPECT_EQ(map_width, 24);
}

TEST_F(ReloadTest, ThePaletteComesInWithItsShadeTable) {
  // Colour 1 bright red, colour 2 its half, the rest black.
  std::string colours(PALETTE_BYTES, '\0');
  colours[3] = char(252);
  colours[6] = char(124);
  testing::internal::CaptureStderr();
  put_data_in_place({{"RPG.PAL", colours}});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(palette[3], 63);
  EXPECT_EQ(palette[6], 31);
  EXPECT_EQ(shade_table[1], 2);
  EXPECT_EQ(palette[3 * shade_table[2]], 0) << "a black one";
}

// Read only at start-up by the game itself, and read again at a reload all the same.
TEST_F(ReloadTest, TheBanksAndTheFontsAreReadAgain) {
  const std::string demo = std::string(RPG_TEST_BINARY_DIR) + "/data/";
  tile_count = sprite_count = 0;
  std::memset(latin_font, 0, sizeof latin_font);
  testing::internal::CaptureStderr();
  put_data_in_place({{"TILE.SPR", read_file(demo + "TILE.SPR")},
                     {"SPRITE.SPR", read_file(demo + "SPRITE.SPR")},
                     {"ENGLISH.FNT", read_file(demo + "ENGLISH.FNT")},
                     {"HANGUL.FNT", read_file(demo + "HANGUL.FNT")}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rpg: reloaded TILE.SPR, SPRITE.SPR, ENGLISH.FNT, HANGUL.FNT\n");
  EXPECT_EQ(tile_count, 135);
  EXPECT_GT(sprite_count, 0);
  const std::string font = read_file(demo + "ENGLISH.FNT");
  ASSERT_EQ(font.size(), sizeof latin_font);
  EXPECT_EQ(std::memcmp(latin_font, font.data(), font.size()), 0);
}

TEST_F(ReloadTest, AFileThatCannotBeReadKeepsWhatTheGameHad) {
  testing::internal::CaptureStderr();
  put_data_in_place({{"FIELD.MAP", std::string("short")}, {"RPG.PAL", std::string(10, '\0')}});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(map_width, 40);
  EXPECT_NE(said.find("rpg: FIELD.MAP: 5 bytes, too short to hold the map sizes; the game keeps "
                      "what it had\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("RPG.PAL: 10 bytes, expected 768; the game keeps what it had\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(actors[0].x / CELL_SIZE, 38);
}

}  // namespace
