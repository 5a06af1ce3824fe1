/*
 * Plays whole games through run_game with no person at the keys: a test writes one or two scenes,
 * queues a key script with start_keys, runs the game and then reads the globals it left. Most
 * checks come from counting presents, since the title, the first picture, a frame, a walking step
 * and a script's delay each add a known number. In the key scripts "@n" fires after the n-th
 * present and "@wait" when the game waits for a key, so changing what a pass presents shifts the
 * later keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/data_files.h"
#include "shell/game_loop.h"
#include "support/scene_fixture.h"
#include "world/movement.h"

namespace {

// The player at cell (5, 5); actor 1 one cell to its right, facing down.
std::vector<std::string> player_and_neighbour(int talk_mode) {
  // The last number is the talk mode: 0 talks on Space, 1 on the bump itself, and 2 does not talk.
  return {"0 5 5 -1 1 0 0", "1 6 5 -1 1 0 " + std::to_string(talk_mode)};
}

// Section 1 marks that it ran and presents once per run.
const char* TALKING_SCRIPT = "##1\n#set flag(30)\n#delay 0\n";
// The title menu's pass and the first picture.
constexpr long OPENING_PRESENTS = 2;

class GameLoopTest : public SceneTest {
 protected:
  // Talks counted from the presents that are neither frames nor the opening.
  static long talks(long walking_presents = 0) {
    // With nine presents and six frames, 9 - 2 - 6 leaves one talk. A walking step presents
    // without counting as a frame, so a test that walks must pass those presents in.
    return presents() - OPENING_PRESENTS - long(frames_drawn) - walking_presents;
  }
  // One entry for each key press, in script order; releases add none.
  static inline std::vector<int16_t> neighbour_facing;
  static void note_facing() { neighbour_facing.push_back(actors[1].direction); }
};

// Right is down for a single pass, which gives one bump and leaves its record for Space to use.
const char* BUMP_THEN_SPACE =
    "repeat off\n@1 press Enter\n@3 press Right\n@4 release Right\n@6 press Space\n@9 press Esc\n";

TEST_F(GameLoopTest, TalkModeZeroTalksWithSpaceAndModeOneAtEveryBump) {
  write_scene("BLANK", TALKING_SCRIPT, player_and_neighbour(0));
  start_keys(BUMP_THEN_SPACE);
  ASSERT_TRUE(run_game());
  EXPECT_EQ(flags[30], 1) << "Space starts the talk while the record is kept";
  EXPECT_EQ(talks(), 1);
  EXPECT_EQ(frames_drawn, 6.0);
  EXPECT_EQ(actors[0].talk_section, 0);
  // The script does not release Space, so the zero comes from the game clearing the key itself.
  EXPECT_EQ(key_down[SCAN_SPACE], 0);

  // Cleared by hand so that the second run's figures stand alone: its eight presents are two for
  // the opening, four frames and two talks.
  flags[30] = 0;
  frames_drawn = 0.0;
  write_scene("BLANK", TALKING_SCRIPT, player_and_neighbour(1));
  start_keys("repeat off\n@1 press Enter\n@3 press Right\n@6 release Right\n@8 press Esc\n");
  ASSERT_TRUE(run_game());
  EXPECT_EQ(talks(), 2) << "two frames with Right held, two bumps";
  EXPECT_EQ(frames_drawn, 4.0);
}

TEST_F(GameLoopTest, OtherTalkModesNeverTalkAndKeepTheRecord) {
  write_scene("BLANK", TALKING_SCRIPT, player_and_neighbour(2));
  start_keys(BUMP_THEN_SPACE);
  ASSERT_TRUE(run_game());
  EXPECT_EQ(flags[30], 0);
  EXPECT_EQ(talks(), 0);
  // The bump still notes section 1, and with no talk to use it up the record stays.
  EXPECT_EQ(actors[0].talk_section, 1);
}

TEST_F(GameLoopTest, TheRecordLastsUntilTheNextStepAttempt) {
  write_scene("BLANK", TALKING_SCRIPT, player_and_neighbour(0));
  // Space comes at present 20, after the whole step to the left, which has already dropped the
  // record of the bump.
  start_keys(
      "repeat off\n@1 press Enter\n@3 press Right\n@4 release Right\n@5 press Left\n@6 release "
      "Left\n"
      "@20 press Space\n@24 press Esc\n");
  ASSERT_TRUE(run_game());
  EXPECT_EQ(actors[0].x, 80) << "the step to the left was taken";
  EXPECT_EQ(flags[30], 0);
  // The step's eight presents are taken out, or they would pass for eight talks.
  EXPECT_EQ(talks(8), 0);
}

TEST_F(GameLoopTest, TheTalkerFacesThePlayerAndTurnsBackAfterwards) {
  neighbour_facing.clear();
  write_scene("BLANK", "##1\n#str hi\n", player_and_neighbour(0));
  start_keys(
      "repeat off\n@1 press Enter\n@2 release Enter\n@3 press Right\n@4 release Right\n"
      "@6 press Space\n@wait press Enter\n@+2 press Esc\n");
  on_key = note_facing;
  ASSERT_TRUE(run_game());
  // Five presses make five entries; index 3 is the Enter that ends the caption, so adding an
  // earlier press would shift it.
  ASSERT_EQ(neighbour_facing.size(), 5u);
  EXPECT_EQ(neighbour_facing[3], DIR_LEFT) << "during the talk";
  EXPECT_EQ(actors[1].direction, DIR_DOWN);

  // Straight above: the vertical test wins.
  neighbour_facing.clear();
  // Mode 1 lets the bump talk without Space. The 0 is the upward facing that must come back
  // afterwards.
  write_scene("BLANK", "##1\n#str hi\n", {"0 5 5 -1 1 0 0", "1 5 4 -1 0 0 1"});
  start_keys(
      "repeat off\n@1 press Enter\n@2 release Enter\n@3 press Up\n@wait press Enter\n"
      "@+1 release Up\n@+1 release Enter\n@+2 press Esc\n");
  on_key = note_facing;
  ASSERT_TRUE(run_game());
  ASSERT_GE(neighbour_facing.size(), 3u);
  EXPECT_EQ(neighbour_facing[2], DIR_DOWN);
  EXPECT_EQ(actors[1].direction, DIR_UP);
}

TEST_F(GameLoopTest, AfterASceneChangeTheNewActorKeepsItsOwnFacing) {
  write_scene("BLANK", "##1\n#map TWO\n", player_and_neighbour(0));
  write_scene("TWO", "", {"0 2 2 -1 1 0 0", "1 8 8 -1 3 0 0"});
  start_keys(BUMP_THEN_SPACE);
  ASSERT_TRUE(run_game());
  EXPECT_STREQ(current_map, "TWO");
  // Facing 3 belongs to TWO's own actor 1; turning back the old neighbour here would leave it
  // facing down.
  EXPECT_EQ(actors[1].direction, DIR_RIGHT);
}

TEST_F(GameLoopTest, SectionZeroRunsTwiceAndEscHeldAtOnceDrawsNoFrame) {
  write_scene("BLANK", "##0\n#delay 0\n");
  // Both keys arrive after the title's present, so Esc is already down when the loop begins.
  start_keys("repeat off\n@1 press Enter\n@1 press Esc\n");
  ASSERT_TRUE(run_game());
  EXPECT_EQ(frames_drawn, 0.0);
  EXPECT_EQ(presents(), 1 + 1 + 1 + 1) << "title, section 0, first picture, section 0 again";
  EXPECT_FALSE(quit_requested());
}

TEST_F(GameLoopTest, BackspaceTogglesOncePerPress) {
  write_scene("BLANK", "");
  start_keys("repeat off\n@1 press Enter\n@3 press Backspace\n@6 press Esc\n");
  ASSERT_TRUE(run_game());
  EXPECT_EQ(scroll_speed, 2);
  // Esc at present 6, less the two of the opening, leaves four frames.
  EXPECT_EQ(frames_drawn, 4.0);
}

TEST_F(GameLoopTest, TitleChoices) {
  // Quit ends the game at once; load starts the first scene, as there is no saved game yet.
  start_keys("repeat off\n@1 press Down\n@2 press Down\n@3 press Enter\n");
  ASSERT_TRUE(run_game());
  EXPECT_STREQ(current_map, "");
  EXPECT_EQ(presents(), 3);

  write_scene("BLANK", "##0\n#set flag(31)\n");
  start_keys("repeat off\n@1 press Down\n@2 press Enter\n@4 press Esc\n");
  ASSERT_TRUE(run_game());
  EXPECT_STREQ(current_map, "BLANK");
  EXPECT_EQ(flags[31], 1);
}

TEST_F(GameLoopTest, EndedScriptEndsTheLoopAndAMissingFirstSceneFails) {
  write_scene("BLANK", "");
  start_keys("repeat off\n@1 press Enter\n");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(run_game());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 3);
  EXPECT_EQ(frames_drawn, 0.0);

  // Without its actor file the scene cannot load, and this failure, unlike an ended key script,
  // makes run_game return false.
  std::remove(dir.file("BLANK.DAT").c_str());
  start_keys("repeat off\n@1 press Enter\n");
  EXPECT_FALSE(run_game());
  EXPECT_NE(last_load_error().find("BLANK.DAT"), std::string::npos) << last_load_error();
}

TEST_F(GameLoopTest, ThePresentLimitStopsAWalkFromShowingMoreFrames) {
  write_scene("BLANK", "");
  start_keys("repeat off\n@1 press Enter\n@3 press Right\n@40 press Esc\n");
  // Reached in the middle of the walk's eight presents.
  key_feed().set_max_presents(6);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(run_game());
  testing::internal::GetCapturedStderr();
  // Status 4 marks the present limit, where an ended key script gives 3.
  EXPECT_EQ(platform_exit_status(), 4);
  EXPECT_EQ(presents(), 6);
}

}  // namespace
