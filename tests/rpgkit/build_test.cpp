// rpgkit build: the recipe from a maker's sources folder to a data folder, remaking only what
// changed, and a broken source said at its line while the rest is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/rpgkit_runner.h"

namespace fs = std::filesystem;
using namespace rpgkit_test;

namespace {

std::string demo_sources() { return std::string(RPG_TEST_SOURCE_DIR) + "/assets"; }

fs::file_time_type time_of(const std::string& path) { return fs::last_write_time(path); }

TEST(RpgkitBuild, MakesTheDemoWhereverItsSourcesLieAndOnlyWhatChangedAfter) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  fs::copy(demo_sources(), dir.file("src"), fs::copy_options::recursive);
  // A source as new as its output counts as changed: the copies must be older.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string data = dir.file("data");
  expect_rpgkit_ok(dir, {"build", dir.file("src"), "-o", data});
  for (const char* name :
       {"RPG.PAL", "TILE.SPR", "SPRITE.SPR", "ENGLISH.FNT", "HANGUL.FNT", "W5.FCE", "VILLAGE.MAP",
        "VILLAGE.DAT", "VILLAGE.TLK", "LANG/ko/VILLAGE.TLK"}) {
    SCOPED_TRACE(name);
    // The build's own data folder, made from assets/ where they lie.
    const std::string built = std::string(RPG_TEST_BINARY_DIR) + "/data/" + name;
    if (!fs::exists(built)) continue;
    EXPECT_EQ(read_file(data + "/" + name), read_file(built));
  }

  const auto map_time = time_of(data + "/VILLAGE.MAP");
  const auto talk_time = time_of(data + "/VILLAGE.TLK");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  dir.write("src/scripts/VILLAGE.txt", "##0\n##1\nA new line.\n");
  expect_rpgkit_ok(dir, {"build", dir.file("src"), "-o", data});
  EXPECT_EQ(time_of(data + "/VILLAGE.MAP"), map_time);
  EXPECT_NE(time_of(data + "/VILLAGE.TLK"), talk_time);
  EXPECT_NE(read_file(data + "/VILLAGE.TLK").find("A new line."), std::string::npos);
}

TEST(RpgkitBuild, ABrokenSourceIsSaidAtItsLineAndKeepsItsLastGoodFile) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  fs::create_directories(dir.file("src/scripts"));
  dir.write("src/scripts/A.txt", "##0\n##1\nGood.\n");
  dir.write("src/scripts/B.txt", "##0\n##1\nFirst.\n");
  const std::string data = dir.file("data");
  expect_rpgkit_ok(dir, {"build", dir.file("src"), "-o", data});
  const std::string good_b = read_file(data + "/B.TLK");

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  dir.write("src/scripts/A.txt", "##0\n##1\nChanged.\n");
  dir.write("src/scripts/B.txt", "##0\n##1\n\xE2\x80\x9CQuoted.\xE2\x80\x9D\n");
  const ToolRun run = run_rpgkit(dir, {"build", dir.file("src"), "-o", data});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find(dir.file("src/scripts/B.txt") + ":3:1: "), std::string::npos)
      << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("1 file could not be made; the data folder keeps their last "
                                 "good ones"),
            std::string::npos)
      << run.stderr_text;
  EXPECT_EQ(read_file(data + "/B.TLK"), good_b);
  EXPECT_NE(read_file(data + "/A.TLK").find("Changed."), std::string::npos);

  // Mended, it is made at the next run, though nothing else changed.
  dir.write("src/scripts/B.txt", "##0\n##1\nMended.\n");
  expect_rpgkit_ok(dir, {"build", dir.file("src"), "-o", data});
  EXPECT_NE(read_file(data + "/B.TLK").find("Mended."), std::string::npos);
}

TEST(RpgkitBuild, RefusesWhatIsNotASourcesFolder) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("file.txt", "x");
  const ToolRun run = run_rpgkit(dir, {"build", dir.file("file.txt"), "-o", dir.file("data")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("rpgkit build: " + dir.file("file.txt") + ": not a folder"),
            std::string::npos)
      << run.stderr_text;
}

}  // namespace
