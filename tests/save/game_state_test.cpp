// Loading a save puts the game back where it was saved: the scene's map from its file, every
// table from the save, and no actor file or entry script. A refused save changes nothing.
#include "save/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/data_files.h"
#include "support/scene_fixture.h"
#include "world/movement.h"

namespace {

class GameStateTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Section 0 would set flag 9 if loading ran it; the actor file places the player at (1, 1).
    write_scene("FIELD", "##0\n#set flag(9)\n", {"0 1 1 -1 1 0 0"});
    dir.write("FIELD.MAP", map_file(30, 20));
    write_scene("START", "##0\n", {"0 2 2 -1 1 0 0", "1 4 2 -1 1 1 0"});
    enter_scene("START");
  }

  // A game in FIELD, not in the state its files would give.
  void play_into_field() {
    ASSERT_TRUE(load_map_file("FIELD.MAP"));
    std::snprintf(current_map, sizeof current_map, "FIELD");
    flags[4] = 1;
    actor_count = 3;
    actors[0] = {1, 120, 95, -1, DIR_LEFT, 1, 0, 2, 0, 0};
    actors[2] = {1, 200, 143, 8, DIR_UP, 0, 3, 2, 1, 1};
    camera_x = 40;
    camera_y = 24;
    scroll_speed = 2;
    npc_timer = 17;
    game_srand(12345);
  }

  // The whole of what a save holds, as the game's tables stand now.
  static std::string tables_now() { return encode_save(capture_game()); }
};

TEST_F(GameStateTest, LoadingPutsBackTheSavedGameWithoutItsActorFileOrEntryScript) {
  play_into_field();
  std::string saved = tables_now();
  int first_draw = game_rand();
  enter_scene("START");
  std::fill(std::begin(flags), std::end(flags), uint8_t(0));
  camera_x = camera_y = 0;
  scroll_speed = 1;
  npc_timer = 0;
  game_srand(1);

  ASSERT_TRUE(restore_game(saved, "save.sav")) << last_load_error();
  EXPECT_EQ(tables_now(), saved);
  EXPECT_STREQ(current_map, "FIELD");
  EXPECT_EQ(map_width, 30) << "the scene's map is read from its file";
  EXPECT_EQ(flags[9], 0) << "no entry script ran";
  EXPECT_EQ(actors[0].x, 120) << "the actors are the saved ones, not the actor file's";
  EXPECT_EQ(actors[0].talk_section, 2) << "the touched actor is kept";
  EXPECT_EQ(game_rand(), first_draw) << "the generator goes on where it was";
}

TEST_F(GameStateTest, ARefusedSaveNamesItsFileAndChangesNothing) {
  play_into_field();
  std::string good = encode_save(capture_game());
  SavedGame other = capture_game();
  other.game ^= 1;
  SavedGame lost_scene = capture_game();
  lost_scene.scene = "GONE";
  std::string flipped = good;
  flipped[100] = char(flipped[100] ^ 4);

  enter_scene("START");
  flags[1] = 1;
  std::string before = tables_now();
  int16_t width_before = map_width;
  const struct {
    std::string bytes;
    std::string message_part;
  } cases[] = {
      {good.substr(0, good.size() - 9), "save.sav: truncated"},
      {flipped, "save.sav: damaged: the checksum does not match"},
      {encode_save(other),
       "save.sav: made by another game, or by this one before its start-up files changed"},
      {encode_save(lost_scene), "save.sav: its scene cannot be loaded: GONE.MAP"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(restore_game(c.bytes, "save.sav"));
    EXPECT_EQ(last_load_error().rfind(c.message_part, 0), 0u) << last_load_error();
    EXPECT_EQ(tables_now(), before) << c.message_part;
    EXPECT_EQ(map_width, width_before) << c.message_part;
    EXPECT_STREQ(current_map, "START");
  }
}

TEST_F(GameStateTest, ASaveBelongsToTheGameWhoseFilesMadeIt) {
  uint64_t identity = data_identity();
  EXPECT_EQ(capture_game().game, identity);
  EXPECT_EQ(data_identity(), identity) << "the same files, the same game";
  dir.write("BLANK.TLK", "##0\nAnother story.\n");
  EXPECT_NE(data_identity(), identity) << "another first scene, another game";
}

}  // namespace
