/*
 * Checks that OutputRule refuses an output that would overwrite something the run reads or writes
 * elsewhere, comparing files and not spellings. Each test declares inputs, folders and outputs to
 * a rule and then asks for its refusal, a message naming the clash. The order of calls matters,
 * because a folder's files are taken when the folder is declared. Real files and links in a
 * temporary folder stand behind the paths.
 */
#include "files/output_rule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

struct Case {
  const char* what;
  std::string output;
  const char* refusal;  // a piece of the message; nullptr when the output may be written
};

TEST(OutputRule, RefusesAnOutputThatIsAFileTheRunReadsNamingBoth) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("data"));
  std::filesystem::create_directory(dir.file("pack"));
  dir.write("data/RPG.PAL", std::string("palette"));
  dir.write("pack/A.TLK", std::string("script"));
  dir.write("keys.txt", std::string("seed 1\n"));
  // A hard link has a path of its own but shares the file, so comparing resolved paths would not
  // find this clash.
  ASSERT_EQ(::link(dir.file("data/RPG.PAL").c_str(), dir.file("palette link").c_str()), 0);
  // The relative target is resolved from the link's own folder, so it works from any current
  // directory.
  ASSERT_EQ(::symlink("keys.txt", dir.file("keys link").c_str()), 0);
  // A new name is allowed in the data folder but refused in the packed one, which is declared with
  // Whole::YES.
  const Case cases[] = {
      {"a named input", dir.file("keys.txt"), "is the same file as --input "},
      {"a symlink to it", dir.file("keys link"), "is the same file as --input "},
      {"its ./ spelling", dir.path() + "/./data/../keys.txt", "is the same file as --input "},
      {"a file of the data folder", dir.file("data/RPG.PAL"), "RPG.PAL in the data folder"},
      {"a hard link to one", dir.file("palette link"), "RPG.PAL in the data folder"},
      {"a new file in the data folder", dir.file("data/NEW.TXT"), nullptr},
      {"a new file in a folder read whole", dir.file("pack/game.zip"), "lies inside the packed"},
      {"the other output", dir.file("hashes.txt"), "is the same file as --hash-file "},
      {"a new file elsewhere", dir.file("record.txt"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputRule rule;
    rule.reads_file("--input", dir.file("keys.txt"));
    rule.reads_folder("the data folder", dir.file("data"));
    rule.reads_folder("the packed folder", dir.file("pack"), OutputRule::Whole::YES);
    // An output found later is held to the same rule, with its own ending.
    OutputRule with_hashes = rule;
    // The copy was taken before --record is declared below; otherwise c.output would clash with
    // itself in refusal_of.
    with_hashes.writes_file("--hash-file", dir.file("hashes.txt"));
    const std::string later = with_hashes.refusal_of("the frame", c.output);
    rule.writes_file("--record", c.output);
    rule.writes_file("--hash-file", dir.file("hashes.txt"));
    const std::string refusal = rule.refusal();
    if (!c.refusal) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(later, "");
      continue;
    }
    // The space after the path keeps a longer path from matching.
    EXPECT_EQ(refusal.rfind("--record " + c.output + " ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(": refused, nothing was read or written"), std::string::npos);
    EXPECT_EQ(later.rfind("the frame " + c.output + " ", 0), 0u) << later;
    EXPECT_NE(later.find(c.refusal), std::string::npos) << later;
    EXPECT_NE(later.find(": refused, nothing was written"), std::string::npos) << later;
  }
}

// Two spellings of one new file in the current folder, where nothing on the way exists yet.
TEST(OutputRule, RefusesTwoOutputsThatWouldBeOneFileHoweverSpelled) {
  TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  // Makes the relative outputs below land in the temporary folder. It changes the whole process,
  // so the old directory is restored before the result is checked.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  OutputRule rule;
  rule.writes_file("--record", "new/run.keys");
  rule.writes_file("--hash-file", "./new/../new/run.keys");
  const std::string refusal = rule.refusal();
  ASSERT_EQ(::chdir(here.c_str()), 0);
  EXPECT_EQ(refusal.rfind("--record new/run.keys is the same file as --hash-file", 0), 0u)
      << refusal;
}

TEST(OutputRule, TheFilesOfAFolderAreTakenAsTheyStandAtTheStart) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("data"));
  OutputRule rule;
  rule.reads_folder("the data folder", dir.file("data"));
  // Written after reads_folder, so the rule does not count it as read, although it exists when
  // refusal is asked.
  dir.write("data/LATER.TXT", std::string("made after the start"));
  rule.writes_file("-o", dir.file("data/LATER.TXT"));
  EXPECT_EQ(rule.refusal(), "");
}

}  // namespace
