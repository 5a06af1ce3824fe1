// rpgkit tlk: UTF-8 scripts to Johab DOS text and back.
#include <gtest/gtest.h>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

TEST(RpgkitTlk, BuildsJohabWithCrLfAndRoundTripsBothWays) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // One-byte characters (backslash and tilde included) stay as they are; no final line feed.
  const std::string source = "##1\n[가나] 한 a\\b~\n\n#set flag(7)\nㄱ end";
  dir.write("in.txt", source);
  expect_rpgkit_ok(dir, {"tlk", "build", dir.file("in.txt"), "-o", dir.file("OUT.TLK")});
  const std::string expected = std::string("##1\r\n[\x88\x61\x90\x61] \xD0\x65 a\\b~\r\n\r\n#set flag(7)\r\n") +
                               "\x88\x41 end";
  const std::string built = read_file(dir.file("OUT.TLK"));
  ASSERT_EQ(built, expected);

  expect_rpgkit_ok(dir, {"tlk", "export", dir.file("OUT.TLK"), "-o", dir.file("back.txt")});
  EXPECT_EQ(read_file(dir.file("back.txt")), source);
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
  EXPECT_EQ(read_file(dir.file("LF.TLK")), read_file(dir.file("CRLF.TLK")));
}

TEST(RpgkitTlk, RefusesTextJohabCannotHoldWithItsLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"snow.txt", "##0\nfine\nlet it ☃ snow\n", "snow.txt:3: character U+2603"},
      {"won.txt", "##0\n₩100\n", "won.txt:2: character U+20A9"},  // Johab's one-byte 0x5C
      {"latin1.txt", "##0\ncaf\xE9\n", "latin1.txt:2: not valid UTF-8"},
      {"eof.txt", "##0\n\x1A\n", "eof.txt:2: character U+001A"},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.text);
    const ToolRun run = run_rpgkit(dir, {"tlk", "build", dir.file(c.name), "-o", dir.file("OUT.TLK")});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << run.stderr_text;
  }
}

TEST(RpgkitTlk, WarnsAboutLinesTheGameCutsInPieces) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string exact, longer;
  for (int i = 0; i < 39; ++i) exact += "가";  // 78 bytes, then one more makes 79
  exact += "a";
  longer = exact + "b";
  dir.write("in.txt", "##0\n" + exact + "\n" + longer + "\n");
  const ToolRun run = run_rpgkit(dir, {"tlk", "build", dir.file("in.txt"), "-o", dir.file("OUT.TLK")});
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find("in.txt:2:"), std::string::npos) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("in.txt:3: warning: 80 bytes"), std::string::npos) << run.stderr_text;
}

TEST(RpgkitTlk, ExportRefusesBytesThatAreNotJohabWithTheirLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("BAD.TLK", std::string("##0\r\nok\r\n\xFF\xFF\r\n"));
  dir.write("CUT.TLK", std::string("##0\r\n\x88\r\n"));
  ToolRun run = run_rpgkit(dir, {"tlk", "export", dir.file("BAD.TLK"), "-o", dir.file("out.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("BAD.TLK:3: bytes 0xFF 0xFF"), std::string::npos) << run.stderr_text;
  run = run_rpgkit(dir, {"tlk", "export", dir.file("CUT.TLK"), "-o", dir.file("out.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("CUT.TLK:2:"), std::string::npos) << run.stderr_text;
}

}  // namespace
