// rpgkit tlk: UTF-8 scripts to Johab DOS text and back.
#include <gtest/gtest.h>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

// Runs the tool's "tlk build" and "tlk export" on small files in a temporary folder and compares
// the bytes written, the exit status and the text on stderr. Build reads UTF-8 with either line
// ending and writes Johab with CR LF; export goes the other way. A refusal gives status 1 and
// names file, line and, for build, column; a warning leaves the status at 0. The tests share no
// state: each starts with the skip macro and a folder of its own, so they can run in any order.
TEST(RpgkitTlk, BuildsJohabWithCrLfAndRoundTripsBothWays) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // One-byte characters (backslash and tilde included) stay as they are; no final line feed.
  const std::string source = "##1\n[가나] 한 a\\b~\n\n#set flag(7)\nㄱ end";
  dir.write("in.txt", source);
  expect_rpgkit_ok(dir, {"tlk", "build", dir.file("in.txt"), "-o", dir.file("OUT.TLK")});
  // A Johab character is a set top bit and three 5-bit fields for initial, vowel and final: 한 is
  // 0xD065, binary 1 10100 00011 00101. The lone ㄱ is 0x8841, whose vowel and final fields hold
  // the fill codes 2 and 1.
  const std::string expected =
      std::string("##1\r\n[\x88\x61\x90\x61] \xD0\x65 a\\b~\r\n\r\n#set flag(7)\r\n") +
      "\x88\x41 end";
  const std::string built = read_file(dir.file("OUT.TLK"));
  // Stops here on a mismatch, since exporting wrong bytes would only add misleading failures.
  ASSERT_EQ(built, expected);

  expect_rpgkit_ok(dir, {"tlk", "export", dir.file("OUT.TLK"), "-o", dir.file("back.txt")});
  EXPECT_EQ(read_file(dir.file("back.txt")), source);
  // Building the export again proves the way back loses no byte, the missing final line feed
  // included.
  expect_rpgkit_ok(dir, {"tlk", "build", dir.file("back.txt"), "-o", dir.file("AGAIN.TLK")});
  EXPECT_EQ(read_file(dir.file("AGAIN.TLK")), built);
}

TEST(RpgkitTlk, CrLfSourceAndByteOrderMarkBuildTheSameScript) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("lf.txt", "##0\n안녕\n");
  dir.write("crlf.txt", "\xEF\xBB\xBF##0\r\n안녕\r\n");
  expect_rpgkit_ok(dir, {"tlk", "build", dir.file("lf.txt"), "-o", dir.file("LF.TLK")});
  expect_rpgkit_ok(dir, {"tlk", "build", dir.file("crlf.txt"), "-o", dir.file("CRLF.TLK")});
  // Only the equality of the two is checked here; the exact bytes are pinned by the round-trip
  // test above.
  EXPECT_EQ(read_file(dir.file("LF.TLK")), read_file(dir.file("CRLF.TLK")));
}

// Whatever the game cannot draw is refused at its line and column (in characters), with the ASCII
// meant where a typographic character has an obvious one.
TEST(RpgkitTlk, RefusesWhatTheGameCannotDrawWithLineAndColumn) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The message may be any part of the tool's line, so short entries check just the place. Columns
  // count characters, not bytes: in "가 漢字" the refused 漢 is column 3, though it starts at UTF-8
  // byte 5.
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"snow.txt", "##0\nfine\nlet it ☃ snow\n",
       "snow.txt:3:8: character U+2603 \"☃\" is neither printable ASCII nor Hangul"},
      {"won.txt", "##0\n₩100\n", "won.txt:2:1: character U+20A9"},  // Johab's one-byte 0x5C
      {"latin1.txt", "##0\ncaf\xE9\n", "latin1.txt:2:4: not valid UTF-8"},
      {"eof.txt", "##0\n\x1A\n", "eof.txt:2:1: character U+001A"},
      {"accent.txt", "##0\ncafé\n",
       "accent.txt:2:4: character U+00E9 \"é\" is neither printable ASCII nor Hangul"},
      {"hanja.txt", "##0\n가 漢字\n",
       "hanja.txt:2:3: character U+6F22 \"漢\" is neither printable ASCII nor Hangul"},
      {"apostrophe.txt", "##0\nit’s\n",
       "apostrophe.txt:2:3: character U+2019 \"’\" is neither printable ASCII nor "
       "Hangul: the game shows only those two; write \"'\" instead"},
      {
          "opening quote.txt",
          "##0\n‘a’\n",
          "opening quote.txt:2:1: character U+2018 \"‘\"",
      },
      {"quotes.txt", "##0\nsay “hi”\n",
       "quotes.txt:2:5: character U+201C \"“\" is neither printable ASCII nor Hangul: "
       "the game shows only those two; write \"\"\" instead"},
      {"closing quote.txt", "##0\nhi”\n",
       "closing quote.txt:2:3: character U+201D \"”\" is neither printable ASCII "
       "nor Hangul: the game shows only those two; write \"\"\" instead"},
      {"ellipsis.txt", "##0\nwell…\n",
       "ellipsis.txt:2:5: character U+2026 \"…\" is neither printable ASCII nor "
       "Hangul: the game shows only those two; write \"...\" instead"},
      {"en dash.txt", "##0\n1–2\n", "write \"-\" instead"},
      {"em dash.txt", "##0\nno—never\n",
       "em dash.txt:2:3: character U+2014 \"—\" is neither printable ASCII nor "
       "Hangul: the game shows only those two; write \"-\" instead"},
      {"nbsp.txt", "##0\na\u00A0b\n",
       "nbsp.txt:2:2: character U+00A0 \"\u00A0\" is neither printable ASCII nor "
       "Hangul: the game shows only those two; write \" \" instead"},
      {"tab.txt", "##0\nhi\tthere\n",
       "tab.txt:2:3: tab: the game draws it as a stray glyph; use spaces"},
      {"control.txt", "##0\nhi\x07\n",
       "control.txt:2:3: character U+0007 is neither printable ASCII nor Hangul"},
      {"delete.txt", "##0\nhi\x7F\n",
       "delete.txt:2:3: character U+007F is neither printable ASCII nor Hangul"},
      {"in a comment.txt", "##0\n' don’t\n", "in a comment.txt:2:6: character U+2019"},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.text);
    const ToolRun run =
        run_rpgkit(dir, {"tlk", "build", dir.file(c.name), "-o", dir.file("OUT.TLK")});
    // EXPECT, not ASSERT, so that one failing case does not hide those after it.
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << run.stderr_text;
  }
}

TEST(RpgkitTlk, LeavesTheExtendedScriptsLinesToCheckWhichKnowsTheGameFile) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("in.txt", std::string("##1\n#if set flag(1)\n#else\n#endif\n#choice flag(2) a\n"
                                  "#choice flag(3) b\n#elsewhere\n"));
  const ToolRun run =
      run_rpgkit(dir, {"tlk", "build", dir.file("in.txt"), "-o", dir.file("OUT.TLK")});
  EXPECT_EQ(run.status, 0);
  // The whole text is compared, so a message about #else or #choice would fail too. "#elsewhere"
  // starts with a command's name and must still not pass for it.
  EXPECT_EQ(run.stderr_text, "rpgkit tlk: " + dir.file("in.txt") +
                                 ":7: warning: \"#elsewhere\" matches no command: ignored\n")
      << "only the line that is no command in any game";
}

TEST(RpgkitTlk, WarnsAboutLinesTheGameCutsInPieces) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string exact, longer;
  for (int i = 0; i < 39; ++i) exact += "가";  // 78 bytes, then one more makes 79
  exact += "a";
  // 80 bytes in Johab, although the UTF-8 line has 119: the warning must count the built bytes,
  // not the source's.
  longer = exact + "b";
  dir.write("in.txt", "##0\n" + exact + "\n" + longer + "\n");
  const ToolRun run =
      run_rpgkit(dir, {"tlk", "build", dir.file("in.txt"), "-o", dir.file("OUT.TLK")});
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find("in.txt:2:"), std::string::npos) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("in.txt:3: warning: 80 bytes"), std::string::npos)
      << run.stderr_text;
}

TEST(RpgkitTlk, ExportRefusesBytesThatAreNotJohabWithTheirLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("BAD.TLK", std::string("##0\r\nok\r\n\xFF\xFF\r\n"));
  // 0x88 opens a two-byte character, and the carriage return after it cannot be its second byte.
  dir.write("CUT.TLK", std::string("##0\r\n\x88\r\n"));
  ToolRun run = run_rpgkit(dir, {"tlk", "export", dir.file("BAD.TLK"), "-o", dir.file("out.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("BAD.TLK:3: bytes 0xFF 0xFF"), std::string::npos)
      << run.stderr_text;
  // The same output name serves both runs, as only status and message are looked at.
  run = run_rpgkit(dir, {"tlk", "export", dir.file("CUT.TLK"), "-o", dir.file("out.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("CUT.TLK:2:"), std::string::npos) << run.stderr_text;
}

}  // namespace
