// The maker's commands typed on the terminal of a live window: read in a key script's words,
// bad ones said and dropped, and each done at the top of the game's next game-loop frame only.
#include "host/live/maker_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/adapter.h"
#include "host/between_frames/frame_top.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "host/live/live_sources.h"
#include "host/overlays/maker_view.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "story/talk.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/scene.h"

namespace {

TEST(TypedMakerCommand, ReadsAsTheSameWordsInAKeyScript) {
  const struct {
    const char* typed;
    MakerCommand command;
    const char* words;  // as a recording writes it
  } cases[] = {
      {"reload", MakerCommand::RELOAD, "reload"},
      {"  goto VILLAGE 5 7  ", MakerCommand::GO_TO, "goto VILLAGE 5 7"},
      {"goto LANG 0 2047", MakerCommand::GO_TO, "goto LANG 0 2047"},
      {"flag set 12", MakerCommand::SET_FLAG, "flag set 12"},
      {"flag clear 0", MakerCommand::CLEAR_FLAG, "flag clear 0"},
      {"codes on", MakerCommand::CODES_ON, "codes on"},
      {"codes\toff", MakerCommand::CODES_OFF, "codes off"},
  };
  for (const auto& c : cases) {
    KeyEvent event;
    std::string error;
    ASSERT_TRUE(parse_typed_maker_command(c.typed, event, error)) << c.typed << ": " << error;
    EXPECT_EQ(event.command, c.command) << c.typed;
    EXPECT_FALSE(event.carries_data) << c.typed;
    EXPECT_EQ(maker_command_words(event), c.words);
  }
}

TEST(TypedMakerCommand, ABadLineSaysWhatWasExpected) {
  const std::string none = "no maker's command (expected reload, goto SCENE X Y, flag set N, ";
  const struct {
    const char* typed;
    std::string error;
  } cases[] = {
      {"", none},
      {"jump", none},
      {"press Enter", none},  // keys are the window's, not the terminal's
      {"@10 flag set 3", none},
      {"Reload", none},
      {"reload now", "expected 'reload'"},
      // A data set comes only from a recording.
      {"reload data", "expected 'reload'"},
      {"goto VILLAGE 5", "expected 'goto SCENE X Y' with the cell's column and row"},
      {"goto VILLAGE 5 7 9", "expected 'goto SCENE X Y'"},
      {"goto ../VILLAGE 5 7", "expected 'goto SCENE X Y'"},
      {"goto LANG/ko 5 7", "expected 'goto SCENE X Y'"},
      {"goto VILLAGE -1 7", "expected 'goto SCENE X Y'"},
      {"goto VILLAGE 5 2048", "expected 'goto SCENE X Y'"},
      {"goto VILLAGE 0x5 7", "expected 'goto SCENE X Y'"},
      {"flag up 3", "expected 'flag set N' or 'flag clear N'"},
      {"flag set", "expected 'flag set N' or 'flag clear N'"},
      {"flag set three", "expected 'flag set N' or 'flag clear N'"},
      {"flag clear 65536", "expected 'flag set N' or 'flag clear N'"},
      {"codes", "expected 'codes on' or 'codes off'"},
      {"codes maybe", "expected 'codes on' or 'codes off'"},
  };
  for (const auto& c : cases) {
    KeyEvent event;
    std::string error;
    EXPECT_FALSE(parse_typed_maker_command(c.typed, event, error)) << c.typed;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "'" << c.typed << "' gave: " << error;
  }
}

// A live window's terminal: a pipe in place of stdin, read while the sources are watched.
class TypedCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    install_device(nullptr);
    key_feed().start_live();
    start_maker_commands(true);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    saved_stdin_ = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    typing_ = ends[1];
    set_live_sources(sources_.path(), sources_.file("data"), "rpgkit");
    std::string error;
    ASSERT_TRUE(watch_live_sources(error)) << error;
  }
  void TearDown() override {
    stop_live_sources();
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    close(typing_);
    drop_frame_top_work();
    set_maker_view(false);
    key_feed().start_script({});
  }
  void type(const std::string& text) {
    ASSERT_EQ(write(typing_, text.data(), text.size()), ssize_t(text.size()));
  }
  // What the game's polls between two frame tops say on stderr.
  static std::string polled() {
    testing::internal::CaptureStderr();
    pump_keys();
    platform_present();
    pump_keys();
    return testing::internal::GetCapturedStderr();
  }

  TempDir sources_;
  int saved_stdin_ = -1;
  int typing_ = -1;
};

TEST_F(TypedCommandsTest, ACommandWaitsForTheNextFrameTop) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.keys"), 1, "", error)) << error;
  const unsigned view_before = maker_view_revision();
  type("flag set 12\ncodes on\nflag se");
  EXPECT_EQ(polled(), "");
  EXPECT_EQ(flags[12], 0) << "set before the frame top";
  EXPECT_EQ(maker_view_revision(), view_before);
  platform_frame_top();
  EXPECT_EQ(flags[12], 1);
  EXPECT_NE(maker_view_revision(), view_before);

  // The half-typed line is taken once it is whole.
  type("t 3\n");
  EXPECT_EQ(polled(), "");
  EXPECT_EQ(flags[3], 0);
  platform_frame_top();
  EXPECT_EQ(flags[3], 1);
  key_feed().recording().finish();
  const std::string recorded = read_file(dir.file("rec.keys"));
  for (const char* line : {"flag set 12\n", "codes on\n", "flag set 3\n"})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in\n" << recorded;
}

TEST_F(TypedCommandsTest, ABadCommandIsSaidAndNothingIsDone) {
  type("flag set 3 now\nflag set 9999\ngoto ../X 1 1\n\n  \r\n");
  const std::string said = polled();
  platform_frame_top();
  // The lines are read as they come; a flag the game lacks is the game's to say, as the
  // command is taken.
  EXPECT_EQ(said,
            "rpg: warning: typed 'flag set 3 now': expected 'flag set N' or 'flag clear N'; "
            "nothing was done\n"
            "rpg: warning: typed 'goto ../X 1 1': expected 'goto SCENE X Y' with the cell's "
            "column and row; nothing was done\n"
            "rpg: warning: no flag 9999: the flags are 0 to " +
                std::to_string(FLAG_COUNT - 1) + "; nothing was done\n");
  for (int flag = 0; flag < FLAG_COUNT; ++flag) EXPECT_EQ(flags[flag], 0) << flag;
}

// A goto reads the scene as the script's #map does, then puts the player at the cell; a cell
// past the map's edge is the nearest on it, a scene that cannot be read leaves the game as it
// was.
TEST_F(TypedCommandsTest, GotoPutsThePlayerAtTheCellOfTheScene) {
  set_data_folder(std::string(RPG_TEST_BINARY_DIR) + "/data");
  std::string said;
  auto taken = [&](const std::string& line) {
    type(line + "\n");
    said = polled();
    testing::internal::CaptureStderr();
    platform_frame_top();
    said += testing::internal::GetCapturedStderr();
  };
  taken("goto HOUSE 4 5");
  EXPECT_EQ(said, "");
  EXPECT_STREQ(current_map, "HOUSE");
  EXPECT_EQ(actors[0].x / CELL_SIZE, 4);
  EXPECT_EQ(actors[0].y / CELL_SIZE, 5);

  const int width = map_width, height = map_height;
  taken("goto HOUSE 500 3");
  EXPECT_EQ(said, "rpg: warning: cell 500, 3 is outside the " + std::to_string(width) + " x " +
                      std::to_string(height) + " map of HOUSE: the player stands at " +
                      std::to_string(width - 1) + ", 3\n");
  EXPECT_EQ(actors[0].x / CELL_SIZE, width - 1);
  EXPECT_EQ(actors[0].y / CELL_SIZE, 3);

  taken("goto NOWHERE 1 1");
  EXPECT_NE(said.find("NOWHERE"), std::string::npos) << said;
  EXPECT_NE(said.find("; the game stays where it was\n"), std::string::npos) << said;
  EXPECT_STREQ(current_map, "HOUSE");
  EXPECT_EQ(actors[0].y / CELL_SIZE, 3);
  set_data_folder(".");
}

}  // namespace
