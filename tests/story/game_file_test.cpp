/*
 * Checks how a game's declaration file is read and how its speakers are then matched in script
 * lines. parse_game_file turns text into a GameFile or reports a GameFileFault with line and
 * reason, and read_game_file does the same for the file in the data folder. Names come in as UTF-8
 * and are kept in Johab, the encoding the scripts' lines use, so utf8_to_johab is tested here as
 * well. The cast test works on the global game_file, which game_speakers() merges with the
 * built-in speakers, and resets it before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data_files.h"
#include "story/cast.h"
#include "story/game_file.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "text/utf8_johab.h"

namespace {

// The text also covers a byte order mark, CRLF beside LF, and a last line without a line end.
TEST(GameFile, ReadsEveryKeyWithCommentsBlanksAndLineEnds) {
  GameFile file;
  GameFileFault fault;
  ASSERT_TRUE(
      parse_game_file("\xEF\xBB\xBF# The sample\r\n"
                      "name =  The Lantern Path \r\n"
                      "\n"
                      "   # indented comment\n"
                      "script = extended\n"
                      "title picture = TITLE.PCX\n"
                      "speaker = \xEB\xAF\xB8\xEB\x82\x98, MINA.FCE, 5, 53\n"  // 미나
                      "speaker = Tom, Jr., TOM.FCE, 260, 0\n"
                      "speaker = Narrator",
                      file, fault))
      << fault.line << ": " << fault.what;
  EXPECT_TRUE(file.present);
  EXPECT_EQ(file.name, "The Lantern Path");
  EXPECT_EQ(file.script, ScriptLevel::EXTENDED);
  EXPECT_EQ(file.title_picture, "TITLE.PCX");
  ASSERT_EQ(file.cast.size(), 3u);
  EXPECT_EQ(file.cast[0].name, "\xA3\xA1\x90\x61");  // 미나 in Johab
  EXPECT_EQ(file.cast[0].portrait, "MINA.FCE");
  EXPECT_EQ(file.cast[0].y, 53);
  EXPECT_EQ(file.cast[0].line, 7);
  // The last three parts are portrait, X and Y; whatever stands before them is the name.
  EXPECT_EQ(file.cast[1].name, "Tom, Jr.") << "the name may hold commas";
  EXPECT_EQ(file.cast[1].x, 260);
  EXPECT_EQ(file.cast[2].portrait, "") << "a speaker meant to have no portrait";
}

TEST(GameFile, OnlyANameIsTheDesignedGameWithAName) {
  GameFile file;
  GameFileFault fault;
  ASSERT_TRUE(parse_game_file("name = Demo\n", file, fault));
  EXPECT_EQ(file.script, ScriptLevel::DESIGNED);
  EXPECT_TRUE(file.cast.empty());
  EXPECT_TRUE(file.title_picture.empty());
}

TEST(GameFile, UnknownKeysAreIgnoredWithTheirLinesAndAnEmptyNameNamesNothing) {
  GameFile file;
  GameFileFault fault;
  ASSERT_TRUE(parse_game_file("version = 2\nname =\nscirpt = extended\n", file, fault));
  EXPECT_EQ(file.name, "");
  EXPECT_EQ(file.script, ScriptLevel::DESIGNED) << "a misspelt key declares nothing";
  ASSERT_EQ(file.ignored.size(), 2u);
  EXPECT_EQ(file.ignored[1].line, 3);
  EXPECT_EQ(file.ignored[1].what,
            "unknown key \"scirpt\" (name, script, title picture, speaker): ignored");
}

// The line counts from 1, and the last field need only occur somewhere in the fault's message.
struct FaultCase {
  const char* text;
  int line;
  const char* says;
};

TEST(GameFile, RefusesWhatItCannotMeanNamingTheLine) {
  const std::string long_name(81, 'n');
  // A repeated key or speaker is blamed on the second line, not the first. The column in "Tóm"
  // counts characters, not bytes. A speaker gives a bare name or all four parts, so stopping after
  // the portrait is refused.
  const FaultCase cases[] = {
      {"name Demo\n", 1, "expected KEY = VALUE"},
      {"name = a\nname = b\n", 2, "name given again (first at line 1)"},
      {"name = a\x01z\n", 1, "not UTF-8 text"},
      {"name = \xFF\n", 1, "not UTF-8 text"},
      {"script = fancy\n", 1, "designed or extended"},
      {"title picture = ../T.PCX\n", 1, "not a file name"},
      {"title picture = pics/T.PCX\n", 1, "not a file name"},
      {"speaker = Tom, TOM.FCE, 5\n", 1, "expected NAME, PORTRAIT, X, Y"},
      {"speaker = Tom, TOM.FCE\n", 1, "expected NAME, PORTRAIT, X, Y"},
      {"speaker = , TOM.FCE, 5, 5\n", 1, "without a name"},
      {"speaker = T]m, TOM.FCE, 5, 5\n", 1, "ends a speaker's name"},
      {"speaker = Tóm, TOM.FCE, 5, 5\n", 1, "character 2 is neither"},
      {"speaker = Tom, TOM.FCE, 320, 5\n", 1, "X 0..319 and Y 0..199"},
      {"speaker = Tom, TOM.FCE, 5, -1\n", 1, "X 0..319 and Y 0..199"},
      {"speaker = Tom, A.FCE, 5, 5\nspeaker = Tom, B.FCE, 5, 5\n", 2, "listed again"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    GameFile file;
    GameFileFault fault;
    EXPECT_FALSE(parse_game_file(c.text, file, fault));
    EXPECT_EQ(fault.line, c.line);
    EXPECT_NE(fault.what.find(c.says), std::string::npos) << fault.what;
  }
  std::string many;
  // Running up to and including CAST_CAPACITY makes one speaker too many. The numbered names keep
  // the "listed again" fault from coming first, and with one speaker a line the fault falls on
  // line CAST_CAPACITY + 1.
  for (int i = 0; i <= CAST_CAPACITY; ++i)
    many += "speaker = S" + std::to_string(i) + ", S.FCE, 5, 5\n";
  GameFile file;
  GameFileFault fault;
  EXPECT_FALSE(parse_game_file(many, file, fault));
  EXPECT_EQ(fault.line, CAST_CAPACITY + 1);
  EXPECT_FALSE(parse_game_file("name = " + long_name + "\n", file, fault));
}

TEST(GameFile, ReadFromTheDataFolderInAnyCase) {
  TempDir dir;
  dir.use_as_data_folder();
  GameFile file;
  EXPECT_TRUE(read_game_file(file)) << "no game file: the designed game";
  EXPECT_FALSE(file.present);

  dir.write("game.txt", std::string("name = Found\n"));
  EXPECT_TRUE(read_game_file(file));
  EXPECT_EQ(file.name, "Found");

  // The GameFile still holds "Found" from the read before, so the check on present below shows
  // that a refusal clears it.
  dir.write("game.txt", std::string("name = Found\nbad line\n"));
  EXPECT_FALSE(read_game_file(file));
  EXPECT_EQ(last_load_error(), "GAME.TXT:2: \"bad line\": expected KEY = VALUE");
  EXPECT_FALSE(file.present) << "a refused file declares nothing";
}

TEST(Utf8ToJohab, AsciiAndEveryHangulSyllable) {
  std::string johab;
  int column = 0;
  // The first and last syllables of the Unicode Hangul block, after ASCII that passes through
  // unchanged.
  ASSERT_TRUE(utf8_to_johab("a \xEA\xB0\x80\xED\x9E\xA3", johab, &column));  // a 가힣
  EXPECT_EQ(johab, "a \x88\x61\xD3\xBD");
  ASSERT_TRUE(utf8_to_johab("\xEB\x8B\xA4\xEB\x9D\xBC\xEB\xA7\x88", johab, &column));  // 다라마
  EXPECT_EQ(johab, "\x94\x61\x9C\x61\xA0\x61");
  EXPECT_FALSE(utf8_to_johab("ab\xE3\x84\xB1", johab, &column));  // a lone jamo
  // Counted in characters from 1: "a", "b", then the jamo.
  EXPECT_EQ(column, 3);
  EXPECT_FALSE(utf8_to_johab("\t", johab, &column));
}

TEST(Cast, ExactNamesInAGameWithACastAndBuiltInsReplaced) {
  reset_game_state();
  const auto named = [](const char* line, const char* speaker_name) {
    for (const Speaker& s : game_speakers()) {
      if (std::string(s.name) == speaker_name) return speaker_named(line, s);
    }
    // Without this, a speaker missing from the table would return false and satisfy the
    // EXPECT_FALSE checks below.
    ADD_FAILURE() << "no speaker " << speaker_name;
    return false;
  };
  EXPECT_EQ(game_speakers().size(), 3u);
  EXPECT_TRUE(named("\x88\x61\x90\x61\x61 says", "\x88\x61\x90\x61")) << "designed: a prefix";

  GameFileFault fault;
  // The third speaker's name becomes 88 61 90 61 in Johab, the same as a built-in's, and so takes
  // that one's place: 3 - 1 + 3 = 5.
  ASSERT_TRUE(
      parse_game_file("speaker = Tom, TOM.FCE, 5, 53\nspeaker = Tomas, TOMAS.FCE, 5, 53\n"
                      "speaker = \xEA\xB0\x80\xEB\x82\x98, GANA.FCE, 200, 27\n",
                      game_file, fault));
  const std::vector<Speaker> table = game_speakers();
  ASSERT_EQ(table.size(), 5u) << "two built-ins kept, one replaced, three listed";
  // Listed speakers follow the built-ins that were kept, so the third listed one is at 2 + 2 = 4.
  EXPECT_STREQ(table[4].portrait, "GANA.FCE");
  EXPECT_EQ(table[4].x, 200);
  EXPECT_TRUE(named("Tom]", "Tom"));
  EXPECT_FALSE(named("Tomas]", "Tom"));
  EXPECT_TRUE(named("Tomas] hi", "Tomas"));
  EXPECT_FALSE(named("Tom", "Tom")) << "no \"]\": no name";
  // The same extra letter passed as a prefix match above; once a cast is declared, built-in names
  // must match exactly up to the "]" as well.
  EXPECT_FALSE(named("\x88\x61\x90\x61\x61]", "\x88\x61\x90\x61"));
  EXPECT_TRUE(named("\x94\x61\x9C\x61\xA0\x61]", "\x94\x61\x9C\x61\xA0\x61"));
  // game_file is global, so the cast must not stay behind for later tests.
  reset_game_state();
}

}  // namespace
