/*
 * Runs talk scripts end to end: a script is written into a scene's files, a section is run with
 * scripted keys, and the result is read from the presents, the display at key presses, the flags,
 * the actors and the warnings on stderr. The count of presents is the main gauge, since a typed
 * character costs one, a wait one, and opening and closing a panel fixed amounts. That count
 * starts again with each key script, so one test can run several scripts and compare each with its
 * own sum. Two small tests call the parsing helpers directly, without a scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "story/script_lines.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "support/scene_fixture.h"
#include "text/text.h"

namespace {

constexpr uint8_t W5_COLOUR = 77;
constexpr uint8_t M7_COLOUR = 78;
// Presents spent before the first character is typed and after the last wait. A run that types no
// text opens no panel and spends neither.
constexpr int OPENING = 52;
constexpr int CLOSING = 42;

std::string presses(int count) {
  std::string keys = "repeat off\n";
  // Each line answers one wait. Spare ones stay unsent: the cases without a wait still get four
  // and expect no shot.
  for (int i = 0; i < count; ++i) keys += "@wait press Space\n";
  return keys;
}

class TalkTest : public SceneTest {
 protected:
  // Scene TOWN with this script, current, and keys for every wait.
  void run_in_town(const std::string& script, int16_t section, int key_presses = 4) {
    // The files must exist before enter_scene loads them, and the keys start last so that presents
    // and shots cover the talk alone. Flags are not cleared here and carry over from one run to
    // the next within a test.
    write_scene("TOWN", script);
    enter_scene("TOWN");
    start_keys(presses(key_presses));
    run_talk(section);
  }
};

// The speaker and the first two lines fill a page of three rows. The third line depends on flag 1,
// and flag 7 shows that the section ran to its end.
const std::string WORKED_EXAMPLE =
    "##2\n"
    "' what actor 2 says\n"
    "[\x88\x61\x90\x61]\n"
    "Line one.\n"
    "Line two.\n"
    "#if set flag(1)\n"
    "Line three.\n"
    "#endif\n"
    "#set flag(7)\n";

TEST_F(TalkTest, WorkedExampleWithTheFlagSetShowsTwoPagesAndAPortrait) {
  dir.write("W5.FCE", raw_image_file(4, 4, W5_COLOUR));
  flags[1] = 1;
  run_in_town(WORKED_EXAMPLE, 2);

  // Opening, "[가나]" as 4 characters, two lines of 9, the page break, 11, the last wait, closing.
  EXPECT_EQ(presents(), OPENING + 4 + 9 + 9 + 1 + 11 + 1 + CLOSING);
  ASSERT_EQ(shots.size(), 2u);
  // The key finds the display after the wait's own present: 52 + 4 + 9 + 9 + 1 = 75.
  EXPECT_EQ(shot_presents[0], OPENING + 4 + 9 + 9 + 1);
  EXPECT_EQ(shot_pixel(0, 5, 27), W5_COLOUR);
  // The 4 x 4 portrait covers x 5 to 8 and y 27 to 30; these two pixels are its opposite corners.
  EXPECT_EQ(shot_pixel(0, 8, 30), W5_COLOUR);
  EXPECT_EQ(shot_pixel(0, 160, 150), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shot_pixel(1, 5, 27), GROUND_COLOUR) << "the page break removes the portrait";
  EXPECT_EQ(flags[7], 1);
  EXPECT_FALSE(quit_requested());
  // Closed: both frames hold the scene without the panel.
  EXPECT_EQ(drawn(160, 150), GROUND_COLOUR);
  EXPECT_EQ(save_buffer[150 * FRAME_WIDTH + 160], GROUND_COLOUR);
}

TEST_F(TalkTest, WorkedExampleWithTheFlagClearClosesWithoutASecondKey) {
  // Flag 1 is clear from SetUp. The full first page takes the only wait; with the third line
  // skipped there is no new row to wait for, so the panel closes after 52 + 23 + 42 = 117
  // presents.
  run_in_town(WORKED_EXAMPLE, 2);
  EXPECT_EQ(presents(), OPENING + 4 + 9 + 9 + 1 + CLOSING);
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_EQ(flags[7], 1);
}

struct PageCase {
  const char* name;
  std::string script;
  long presents;
  // Compared with the number of shots, since one key press answers each wait.
  size_t waits;
};

// A talk reads the script once per scene, but never shows an old one: a file changed on disk
// is read again, and so is every file after a scene load.
TEST_F(TalkTest, AScriptChangedOnDiskIsReadAgain) {
  write_scene("TOWN", "##1\n#set flag(3)\n");
  enter_scene("TOWN");
  run_talk(1);
  run_talk(1);
  EXPECT_EQ(flags[3], 1);
  // One byte longer than the first script, 18 against 17, so its size differs even if the file
  // clock has not moved on.
  dir.write("TOWN.TLK", "##1\n#set flag(14)\n");
  run_talk(1);
  EXPECT_EQ(flags[14], 1);
  // The same size, perhaps in the same tick of the file clock: the scene load reads it.
  dir.write("TOWN.TLK", "##1\n#set flag(15)\n");
  ASSERT_TRUE(load_map("TOWN"));
  run_talk(1);
  EXPECT_EQ(flags[15], 1);
}

TEST_F(TalkTest, RowsPagesAndWaits) {
  // A row takes at most 79 bytes of a line. When the text is exactly that long, its line end is
  // left over and reads as an empty row, the 0 in that case's sum; x then fills the page and y
  // needs a second one.
  const std::string long_79(79, 'A');
  // Sums follow the order on the display. In the nested case, a is typed (1), the inner panel
  // opens, types c, waits and closes (52 + 1 + 1 + 42 = 96), then b is typed below a (1), followed
  // by the wait and the closing: 52 + 1 + 96 + 1 + 1 + 42 = 193. There is no wait before the inner
  // panel, so two keys are enough.
  const PageCase cases[] = {
      {"four lines", "##1\na\nb\nc\nd\n", OPENING + 3 + 1 + 1 + 1 + CLOSING, 2},
      {"exactly three lines", "##1\na\nb\nc\n", OPENING + 3 + 1 + CLOSING, 1},
      {"commands only", "##1\n#set flag(3)\n#direct 2\n", 0, 0},
      {"an empty line takes a row", "##1\n\n", OPENING + 1 + CLOSING, 1},
      {"a 79-byte line is followed by an empty row", "##1\n" + long_79 + "\nx\ny\n",
       OPENING + 79 + 0 + 1 + 1 + 1 + 1 + CLOSING, 2},
      {"a longer line is read in pieces", "##1\n" + std::string(100, 'B') + "\n",
       OPENING + 79 + 21 + 1 + CLOSING, 1},
      {"a zero byte ends the line's text", std::string("##1\nab\0cd\nx\n", 13),
       OPENING + 2 + 1 + 1 + CLOSING, 1},
      {"carriage returns are dropped", "##1\r\nab\r\n", OPENING + 2 + 1 + CLOSING, 1},
      {"an unknown speaker after a row starts a page", "##1\na\n[nobody]\n",
       OPENING + 1 + 1 + 8 + 1 + CLOSING, 2},
      {"comments and a lone #endif do nothing", "##1\n' hi\n#endif\na\n", OPENING + 1 + 1 + CLOSING,
       1},
      {"the next header ends the section", "##1\na\n##2\nb\nc\n", OPENING + 1 + 1 + CLOSING, 1},
      {"a skipped text line opens no panel", "##1\n#if set flag(1)\nhidden\n#endif\n", 0, 0},
      {"a nested run has its own panel; the caller goes on in its next row",
       "##1\na\n#run talk(2)\nb\n##2\nc\n",
       OPENING + 1 + (OPENING + 1 + 1 + CLOSING) + 1 + 1 + CLOSING, 2},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    run_in_town(c.script, 1);
    EXPECT_EQ(presents(), c.presents);
    EXPECT_EQ(shots.size(), c.waits);
    EXPECT_FALSE(quit_requested());
  }
}

// The sets hold the numbers of the flags that are set. The comparison covers the whole table, so a
// flag set by mistake fails a case just as a missing one does.
struct FlagCase {
  const char* name;
  std::string script;
  int16_t section;
  std::set<int> before;
  std::set<int> after;
};

TEST_F(TalkTest, FlagsConditionsAndSectionHeaders) {
  // In the first case flag 1 is clear, so the skip depth goes to 1; the inner #if makes it 2
  // without being tested, the two #endif lines bring it to 1 and 0, and only flag 12 is set. A
  // condition on a flag outside the table, such as 900, counts as holding, so its block runs.
  const FlagCase cases[] = {
      {"nested skip counts 1 2 1 0",
       "##1\n#if set flag(1)\n#if not flag(2)\n#set flag(10)\nt\nu\n#endif\n#set flag(11)\n"
       "#endif\n#set flag(12)\n",
       1,
       {},
       {12}},
      {"a holding condition runs its block",
       "##1\n#if set flag(1)\n#set flag(10)\n#endif\n#set flag(11)\n",
       1,
       {1},
       {1, 10, 11}},
      {"if not flag skips when set",
       "##1\n#if not flag(2)\n#set flag(10)\n#endif\n#set flag(11)\n",
       1,
       {2},
       {2, 11}},
      {"a header inside a skipped block is only counted",
       "##1\n#if set flag(1)\n#set flag(10)\n##2\n#set flag(11)\n#endif\n#set flag(12)\n##3\n"
       "#set flag(13)\n",
       1,
       {},
       {12}},
      {"the end of the file while skipping ends the section",
       "##1\n#if set flag(1)\n#set flag(10)\n",
       1,
       {},
       {}},
      {"numbers are 16 bits", "##1\n#set flag(65537)\n", 1, {}, {1}},
      {"flag numbers outside the table are ignored",
       "##1\n#set flag(500)\n#set flag(-1)\n#set flag(65535)\n#if set flag(900)\n#set flag(10)\n",
       1,
       {},
       {10}},
      {"no digits name flag 0", "##1\n#set flag(\n", 1, {}, {0}},
      {"not flag clears", "##1\n#not flag(10)\n", 1, {10, 11}, {11}},
      {"keywords need their blank or parenthesis",
       "##1\n#setflag(10)\n#set flag (11)\n",
       1,
       {},
       {}},
      {"a bare header is section 0", "##\n#set flag(10)\n", 0, {}, {10}},
      {"a blank and 0", "## 0\n#set flag(10)\n", 0, {}, {10}},
      {"a letter reads as 0", "##x\n#set flag(10)\n", 0, {}, {10}},
      {"the first of two equal headers wins",
       "##5\n#set flag(10)\n##5\n#set flag(11)\n",
       5,
       {},
       {10}},
      {"lines before the first header are not run",
       "#set flag(12)\n##1\n#set flag(10)\n",
       1,
       {},
       {10}},
      {"header numbers are 16 bits", "##65538\n#set flag(10)\n", 2, {}, {10}},
      {"a missing section runs nothing", "##1\n#set flag(10)\n", 4, {}, {}},
      {"run talk runs another section and comes back",
       "##1\n#run talk(2)\n#set flag(11)\n##2\n#set flag(10)\n",
       1,
       {},
       {10, 11}},
      {"run talk without a number runs section 0",
       "##0\n#set flag(10)\n##1\n#run talk(\n#set flag(11)\n",
       1,
       {},
       {10, 11}},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so flags set by the case before must be cleared here.
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    for (int f : c.before) flags[f] = 1;
    run_in_town(c.script, c.section);
    std::set<int> set_flags;
    for (int f = 0; f < FLAG_COUNT; ++f) {
      if (flags[f]) set_flags.insert(f);
    }
    EXPECT_EQ(set_flags, c.after);
    // The only text lines in these cases, t and u, lie in a skipped block, so no panel may open.
    EXPECT_EQ(presents(), 0);
  }
}

TEST(ScriptNumber, ReadsLikeTheDecimalConversionKeptAs16Bits) {
  EXPECT_EQ(script_number("  42)"), 42);
  EXPECT_EQ(script_number("-7,3"), -7);
  EXPECT_EQ(script_number("+5"), 5);
  EXPECT_EQ(script_number(""), 0);
  EXPECT_EQ(script_number("x9"), 0);
  EXPECT_EQ(script_number("65537"), 1);
  EXPECT_EQ(script_number("32768"), -32768);
  // The conversion wraps and does not stop at a limit: 9999999999 leaves 58367 when divided by
  // 65536, which reads as -7169 in 16 signed bits.
  EXPECT_EQ(script_number("9999999999"), int16_t(uint16_t(9999999999ull % 65536)));
}

TEST(PrefixMatch, ComparesThePrefixBytes) {
  EXPECT_TRUE(prefix_match("map TOWN", "map "));
  EXPECT_TRUE(prefix_match("anything", ""));
  // A text shorter than the prefix does not match, even if it agrees up to its end.
  EXPECT_FALSE(prefix_match("map", "map "));
  EXPECT_FALSE(prefix_match("Map TOWN", "map "));
}

TEST_F(TalkTest, MissingScriptIsAnEmptyScript) {
  dir.write("BARE.MAP", map_file(20, 13));
  dir.write("BARE.DAT", actor_file({"0 5 5 -1 1 0 0"}));
  // BARE has a map and an actor file but no .TLK. The talk must end without a warning or a
  // present.
  enter_scene("BARE");
  testing::internal::CaptureStderr();
  run_talk(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(presents(), 0);
}

TEST_F(TalkTest, TwoCaptionsPassTheSecondWaitWhileEnterIsHeld) {
  write_scene("TOWN", "##1\n#str one\n#str two\n");
  enter_scene("TOWN");
  // The script holds one press and no release. A second caption that waited for a new key would
  // find no event left, and the seam would request a quit.
  start_keys("repeat off\n@wait press Enter\n");
  run_talk(1);
  EXPECT_FALSE(quit_requested()) << "the second caption must not wait for another key";
  EXPECT_EQ(presents(), 2);
  ASSERT_EQ(shots.size(), 1u);
  // Two opposite corners of the shaded box, (10, 60) and (310, 96), followed by pixels just
  // outside it.
  EXPECT_EQ(shot_pixel(0, 10, 60), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shot_pixel(0, 310, 96), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shot_pixel(0, 9, 60), GROUND_COLOUR);
  EXPECT_EQ(shot_pixel(0, 311, 97), GROUND_COLOUR);
  EXPECT_EQ(text_colour, 112);
}

TEST_F(TalkTest, PlayerCameraDirectionAndDelayCommands) {
  run_in_town("##1\n#move 3,4\n", 1);
  // A cell is 16 pixels wide and high, and an actor stands at its bottom middle: x = 3 * 16 + 8 =
  // 56, y = 4 * 16 + 15 = 79.
  EXPECT_EQ(actors[0].x, 56);
  EXPECT_EQ(actors[0].y, 79);

  testing::internal::CaptureStderr();
  run_in_town("##1\n#move 3\n#mset 7\n", 1);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(actors[0].x, 88) << "a move without a comma is ignored";
  EXPECT_EQ(actors[0].y, 95);
  EXPECT_NE(warnings.find("warning: TOWN.TLK:2:"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("warning: TOWN.TLK:3:"), std::string::npos) << warnings;

  camera_x = camera_y = 0;
  run_in_town("##1\n#mset 100,-5\n#direct 3\n", 1);
  EXPECT_EQ(camera_x, 100) << "no clamping";
  EXPECT_EQ(camera_y, -5);
  EXPECT_EQ(actors[0].direction, 3);

  // A present is 1000/70000 s of the virtual clock, a millisecond 70/70000 s.
  run_in_town("##1\n#delay 10\n", 1);
  EXPECT_EQ(presents(), 1);
  // In whole milliseconds: (700 + 1000) / 70 = 24.
  EXPECT_EQ(key_feed().virtual_ms(), (10 * 70 + 1000) / 70);
  run_in_town("##1\n#delay -1\n", 1);
  // -1 is taken as 65535, so the clock reads 65535 + 14 = 65549.
  EXPECT_EQ(key_feed().virtual_ms(), (65535 * 70 + 1000) / 70) << "an unsigned 16-bit count";
}

TEST_F(TalkTest, SpeakerPortraits) {
  dir.write("W5.FCE", raw_image_file(4, 4, W5_COLOUR));
  dir.write("M7.FCE", raw_image_file(4, 4, M7_COLOUR));

  run_in_town("##1\n[\x94\x61\x9C\x61\xA0\x61] goes on\n", 1);
  ASSERT_EQ(shots.size(), 1u);
  // This portrait has its own place at y 53; the other speaker's place at y 27 must stay empty.
  EXPECT_EQ(shot_pixel(0, 5, 53), M7_COLOUR);
  EXPECT_EQ(shot_pixel(0, 5, 27), GROUND_COLOUR);
  EXPECT_EQ(presents(), OPENING + 1 + 3 + 1 + 8 + 1 + CLOSING) << "typed in full, name included";

  // Arriving with a row shown: visible over the old page, gone once the page is redrawn.
  run_in_town("##1\na\n[\x88\x61\x90\x61]b\n", 1);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shot_pixel(0, 5, 27), W5_COLOUR);
  EXPECT_EQ(shot_pixel(1, 5, 27), GROUND_COLOUR);

  testing::internal::CaptureStderr();
  // No M6.FCE is written, so loading the portrait fails. The 6 presents are the two brackets, the
  // three characters of the name and the x.
  run_in_town("##1\n[\xA4\x61\xAC\x61\xB4\x61]x\n", 1);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("warning: M6.FCE"), std::string::npos) << warnings;
  EXPECT_EQ(presents(), OPENING + 6 + 1 + CLOSING) << "the talk goes on without the portrait";
}

TEST_F(TalkTest, RefusedSceneNamesLeaveTheSceneAlone) {
  const char* names[] = {"../x", "a/b", "a\\b", "", "/abs", "a\tb", "..", "x..y"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    run_in_town(std::string("##1\n#map ") + name + "\n", 1);
    std::string warnings = testing::internal::GetCapturedStderr();
    // The line end is part of the text looked for, so the name must be reported whole, with
    // nothing after it. For the empty name the message ends right after the colon and blank.
    EXPECT_NE(warnings.find(std::string("warning: TOWN.TLK:2: scene name refused: ") + name + "\n"),
              std::string::npos)
        << warnings;
    EXPECT_STREQ(current_map, "TOWN");
  }
}

TEST_F(TalkTest, SceneChangeKeepsTheNameAsWrittenAndRunsTheNewScript) {
  write_scene(" TWO", "##0\n#set flag(10)\n##1\n#set flag(11)\n", {"0 2 2 -1 1 0 0"});
  // The first blank after #map belongs to the keyword and the second to the name, so the files
  // looked for begin with a blank. The old section goes on after the change, but its #run talk(1)
  // already reads the new script.
  run_in_town("##1\n#map  TWO\n#run talk(1)\n", 1);
  EXPECT_STREQ(current_map, " TWO");
  EXPECT_EQ(flags[10], 1) << "section 0 of the new scene";
  EXPECT_EQ(flags[11], 1) << "a later run talk opens the new scene's script";
  EXPECT_EQ(actors[0].x, 40);
}

TEST_F(TalkTest, BrokenSceneChangeLeavesMapActorsAndNameAsTheyWere) {
  // The sizes and cells differ from TOWN's so that a half-done change would show: the width would
  // become 30 instead of 20, or the player's x 1 * 16 + 8 = 24 instead of 88.
  dir.write("NOACTORS.MAP", map_file(30, 20));
  dir.write("NOMAP.DAT", actor_file({"0 1 1 -1 1 0 0"}));
  // An actor file that opens but cannot be read.
  dir.write("DIRDAT.MAP", map_file(30, 20));
  std::filesystem::create_directory(dir.file("DIRDAT.DAT"));
  for (const char* name : {"NOPE", "NOACTORS", "NOMAP", "DIRDAT"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    run_in_town(std::string("##1\n#map ") + name + "\n#set flag(10)\n", 1);
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("warning: TOWN.TLK:2: scene not changed: "), std::string::npos)
        << warnings;
    EXPECT_STREQ(current_map, "TOWN");
    EXPECT_EQ(map_width, 20);
    EXPECT_EQ(actors[0].x, 88);
    EXPECT_EQ(flags[10], 1) << "the section goes on";
  }
}

TEST_F(TalkTest, NestingDeeperThan32LevelsIsRefused) {
  testing::internal::CaptureStderr();
  // Each level presents once through its #delay 0 before it runs itself again, so the count of
  // presents equals the number of levels that ran.
  run_in_town("##1\n#delay 0\n#run talk(1)\n", 1);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(presents(), 32);
  EXPECT_NE(warnings.find("warning: TOWN.TLK:3: talks nested deeper than 32 levels"),
            std::string::npos)
      << warnings;

  // Scene changes nest through section 0 of the scene loaded.
  write_scene("LOOP", "##0\n#delay 0\n#map LOOP\n");
  // Nothing here waits for a key, so an empty key script does not end the run.
  start_keys("");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(load_map("LOOP"));
  warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(presents(), 32);
  EXPECT_NE(warnings.find("nested deeper than 32 levels"), std::string::npos) << warnings;
}

TEST_F(TalkTest, QuitInAWaitEndsTheTalkAtOnce) {
  write_scene("TOWN", "##1\na\nb\nc\nd\n#set flag(10)\n");
  enter_scene("TOWN");
  // With no events at all, the first wait cannot be answered and requests the quit. It comes when
  // a, b and c fill the page, after 52 + 3 + 1 = 56 presents.
  start_keys("");
  testing::internal::CaptureStderr();
  run_talk(1);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(quit_requested());
  EXPECT_NE(messages.find("input script ended"), std::string::npos);
  EXPECT_EQ(presents(), OPENING + 3 + 1) << "no typing or closing after the quit";
  EXPECT_EQ(flags[10], 0);
}

}  // namespace

// What the text tap hands out: speakers by section, a nested section's own, a long line's pieces
// as rows, a bracket never closed.
TEST_F(TalkTest, TheTextTapNamesEachRowsSpeakerInItsOwnSection) {
  // Notes each row as "row speaker: text", with nothing before the colon while the section has no
  // speaker, and captions in the same list, so that their order is checked too.
  struct Log : TextListener {
    std::vector<std::string> heard;
    void row_typed(const TappedRow& row) override {
      heard.push_back(std::to_string(row.row) + " " + row.speaker + ": " + row.text);
    }
    void caption_shown(const std::string& text) override { heard.push_back("caption " + text); }
  } log;
  add_text_listener(&log);
  write_scene("TOWN",
              "##1\n"
              "Before anyone.\n"
              "[\x88\x61\x90\x61] Hello.\n"
              "#run talk(2)\n"
              "Still Gana.\n"
              "#str Chapter\n"
              "[Nobody closes\n"
              "##2\n"
              "Nested, no speaker yet.\n" +
                  std::string(79, 'x') + "y\n");
  enter_scene("TOWN");
  // In order: the page break before the first speaker, the nested section's full page, the
  // caption, the page break before the unclosed bracket, and the last wait.
  start_keys(
      "repeat off\n@wait press Space\n@wait press Space\n@wait press Enter\n"
      "@wait press Space\n@wait press Space\n");
  run_talk(1);
  // The log is a local object, so it must leave the listeners before the test returns.
  remove_text_listener(&log);
  // The nested section starts without a speaker, and the caller still has its own afterwards.
  // Without a closing bracket the rest of the line is the speaker's name.
  const std::vector<std::string> expected = {
      "0 : Before anyone.",
      "0 가나: [가나] Hello.",
      "0 : Nested, no speaker yet.",
      "1 : " + std::string(79, 'x'),
      "2 : y",
      "1 가나: Still Gana.",
      "caption Chapter",
      "0 Nobody closes: [Nobody closes",
  };
  EXPECT_EQ(log.heard, expected);
  EXPECT_FALSE(line_being_typed());
  EXPECT_FALSE(quit_requested()) << "every wait had its key";
}
