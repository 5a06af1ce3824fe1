/*
 * Runs small talk scripts through run_talk to check "#else", "#choice" and the cast that a game
 * file declares. A test first declares its game text, which fills the global game_file, then
 * run_in_town writes the scene, enters it, sets the keys and runs section 1. Results are read from
 * the flags, the count of presents, the shots taken at waits and the text tap. Since the flags are
 * shared by the runs within a test, loops clear the ones they check before each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "story/game_file.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "support/scene_fixture.h"

namespace {

// Frames the dialogue panel takes to open and to close, needed for the exact present counts below.
constexpr int OPENING = 52;
constexpr int CLOSING = 42;
// The two portraits differ in colour so that one pixel tells whose was drawn.
constexpr uint8_t TOM_COLOUR = 91;
constexpr uint8_t TOMAS_COLOUR = 92;

class ExtendedScriptTest : public SceneTest {
 protected:
  // A failed ASSERT here leaves this helper alone; the calling test still goes on with its next
  // line.
  void declare(const std::string& game_text) {
    GameFileFault fault;
    ASSERT_TRUE(parse_game_file(game_text, game_file, fault)) << fault.what;
  }
  // Scene TOWN with this script, current, the keys given (one a wait), section 1 run.
  void run_in_town(const std::string& script, const std::string& keys) {
    write_scene("TOWN", script);
    enter_scene("TOWN");
    start_keys("repeat off\n" + keys);
    run_talk(1);
  }
  static std::set<int> set_flags() {
    std::set<int> set;
    for (int i = 0; i < FLAG_COUNT; ++i)
      if (flags[i]) set.insert(i);
    return set;
  }
};

// With flag 1 set and flag 2 clear, 10 is set, the inner block goes to its "#else" and sets 11,
// and the outer "#else" skips 12. "#elsewhere" must not pass for "#else": flag 14 after it is
// expected in every case.
const std::string ELSE_SCRIPT =
    "##1\n"
    "#if set flag(1)\n"
    "#set flag(10)\n"
    "#if set flag(2)\n"
    "#else\n"
    "#set flag(11)\n"
    "#endif\n"
    "#else\n"
    "#set flag(12)\n"
    "#endif\n"
    "#elsewhere\n"
    "#set flag(14)\n";

TEST_F(ExtendedScriptTest, ElseRunsTheOtherBranchAtItsOwnDepthOnly) {
  struct Case {
    const char* name;
    std::set<int> before;
    std::set<int> after;
  } cases[] = {
      // The inner block resumes at its "#else"; the outer one skips from its own to its "#endif".
      {"condition holds", {1}, {1, 10, 11, 14}},
      // The inner "#else" lies deeper than the skipping: only the outer one resumes.
      {"condition fails", {}, {12, 14}},
  };
  declare("script = extended\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    for (int f : c.before) flags[f] = 1;
    run_in_town(ELSE_SCRIPT, "");
    EXPECT_EQ(set_flags(), c.after);
    EXPECT_EQ(presents(), 0);
  }
}

// Flag 1 is clear, so the outer block is skipped. With "#else" unknown, nothing resumes it before
// the "#endif" of its own depth, and flag 12 stays clear, unlike in an extended game.
TEST_F(ExtendedScriptTest, ADesignedGameReadsElseAndChoiceAsLinesThatMatchNothing) {
  for (const char* game : {"", "name = Plain\n", "script = designed\n"}) {
    SCOPED_TRACE(game);
    // Drops the game text and flags of the round before.
    reset_game_state();
    if (*game) declare(game);
    run_in_town(ELSE_SCRIPT + "#choice flag(20) A\n#choice flag(21) B\n", "");
    EXPECT_EQ(set_flags(), (std::set<int>{14})) << "the failing block skips to its last #endif";
    EXPECT_EQ(presents(), 0) << "no choice shown";
  }
}

// The "#if" after the options reads a flag they set, so the pick must be stored before the script
// goes on.
const std::string CHOICE_SCRIPT =
    "##1\n"
    "Pick one.\n"
    "#choice flag(20) Left\n"
    "#choice flag(21) Right\n"
    "#choice flag(22) Stay\n"
    "#if set flag(21)\n"
    "right\n"
    "#else\n"
    "other\n"
    "#endif\n";

TEST_F(ExtendedScriptTest, AChoiceSetsThePickedFlagAndClearsTheOthers) {
  declare("script = extended\n");
  struct Case {
    const char* name;
    std::string keys;
    std::set<int> after;
    // Counts every key given to the choice, those that move nothing and the final Enter included;
    // each costs one present.
    size_t presses;
  } cases[] = {
      {"Enter at once", "@wait press Enter\n", {20}, 1},
      {"Down, Enter", "@wait tap Down\n@wait press Enter\n", {21}, 2},
      {"Up at the top and Down at the bottom stay",
       "@wait tap Up\n@wait tap Down\n@wait tap Down\n"
       "@wait tap Down\n@wait press Enter\n",
       {22},
       5},
      {"other keys move nothing", "@wait tap Space\n@wait tap Left\n@wait press Enter\n", {20}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    // Set beforehand so that clearing shows: "Enter at once" must end with 20 alone, not with 20,
    // 21 and 22.
    flags[22] = flags[21] = 1;
    // The page break before the options, the choice, the section end's wait.
    run_in_town(CHOICE_SCRIPT, "@wait tap Space\n" + c.keys + "@wait press Space\n");
    EXPECT_EQ(set_flags(), c.after);
    // "right" and "other" are five bytes each.
    EXPECT_EQ(presents(), OPENING + 9 + 1 + long(c.presses) + 5 + 1 + CLOSING);
    // One shot per wait: the page break, each key of the choice, the section's end. "Enter at
    // once" gives 3 shots and 52 + 9 + 1 + 1 + 5 + 1 + 42 = 111 presents.
    EXPECT_EQ(shots.size(), 1 + c.presses + 1);
    EXPECT_EQ(key_down[SCAN_ENTER], 0) << "Enter's entry is cleared";
    EXPECT_FALSE(quit_requested());
  }
}

TEST_F(ExtendedScriptTest, TheTextTapHearsTheOptionsAndEachMove) {
  struct Log : TextListener {
    std::vector<std::string> heard;
    void row_typed(const TappedRow& row) override {
      heard.push_back(std::to_string(row.row) + " " + row.text);
    }
  } log;
  declare("script = extended\n");
  add_text_listener(&log);
  run_in_town("##1\n#choice flag(1) Left\n#choice flag(2) Right\n",
              "@wait tap Down\n@wait tap Down\n@wait press Enter\n");
  remove_text_listener(&log);
  // A move types two rows again, first the one losing the ">" and then the one gaining it. Two
  // blanks stand in for the marker, so the option text keeps its column.
  EXPECT_EQ(log.heard, (std::vector<std::string>{"0 > Left", "1   Right", "0   Left", "1 > Right"}))
      << "the second Down moves nothing, so it says nothing";
  EXPECT_EQ(flags[2], 1);
}

TEST_F(ExtendedScriptTest, AChoiceAfterACaptionWaitsForEnterAnew) {
  declare("script = extended\n");
  // The Enter that picks is still held: the caption after it waits for a press of its own.
  run_in_town("##1\n#choice flag(1) a\n#choice flag(2) b\n#str done\n",
              "@wait press Enter\n@5 release Enter\n@wait press Enter\n");
  EXPECT_EQ(flags[1], 1);
  // One shot is the choice's wait, the other the caption's: the held Enter did not answer both.
  EXPECT_EQ(shots.size(), 2u);
  EXPECT_FALSE(quit_requested());
}

TEST_F(ExtendedScriptTest, AChoiceWithNoKeyLeftEndsTheRunInsteadOfSpinning) {
  declare("script = extended\n");
  run_in_town("##1\n#choice flag(1) a\n#choice flag(2) b\n", "");
  EXPECT_TRUE(quit_requested());
  // Leaving because of a quit is not a pick, so even the option marked at the start sets no flag.
  EXPECT_EQ(flags[1] + flags[2], 0) << "nothing picked";
}

TEST_F(ExtendedScriptTest, MalformedChoicesWarnAndShowNothing) {
  declare("script = extended\n");
  // Too few options, too many, an unclosed parenthesis and a missing flag(). One bad option drops
  // its whole group, including the well-formed line after it.
  const char* scripts[] = {
      "##1\n#choice flag(1) only one\n#set flag(9)\n",
      "##1\n#choice flag(1) a\n#choice flag(2) b\n#choice flag(3) c\n#choice flag(4) d\n"
      "#set flag(9)\n",
      "##1\n#choice flag(1 a\n#choice flag(2) b\n#set flag(9)\n",
      "##1\n#choice 1 a\n#choice flag(2) b\n#set flag(9)\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    flags[9] = 0;
    testing::internal::CaptureStderr();
    run_in_town(script, "");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("choice"), std::string::npos) << warnings;
    EXPECT_EQ(presents(), 0);
    EXPECT_EQ(flags[9], 1) << "the line after the options still runs";
  }
}

TEST_F(ExtendedScriptTest, ACastMatchesExactNamesAndDrawsAtItsPlace) {
  dir.write("TOM.FCE", raw_image_file(4, 4, TOM_COLOUR));
  dir.write("TOMAS.FCE", raw_image_file(4, 4, TOMAS_COLOUR));
  // Tom is listed first, so a prefix match on "Tomas" would find him and draw at (20, 30). No
  // script level is declared: a cast works without the extended script.
  declare("speaker = Tom, TOM.FCE, 20, 30\nspeaker = Tomas, TOMAS.FCE, 40, 30\n");
  run_in_town("##1\n[Tomas] hello\n", "@wait press Space\n");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shot_pixel(0, 40, 30), TOMAS_COLOUR);
  EXPECT_EQ(shot_pixel(0, 20, 30), GROUND_COLOUR) << "Tom is not a prefix match here";
}

}  // namespace
