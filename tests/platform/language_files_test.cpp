// A chosen language's talk scripts stand in LANG/<code>/ of the data folder; everything else,
// and every scene the language lacks, comes from the game's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data_files.h"
#include "support/temp_dir.h"

namespace {

class LanguageFiles : public ::testing::Test {
 protected:
  // Every copy of a file says where it came from, so a read shows which folder won. Korean has
  // BLANK but lacks HOUSE, which forces a fallback, and its palette is a decoy. The British file
  // has a lower-case name yet is asked for in capitals.
  void SetUp() override {
    data.write("BLANK.TLK", "own blank");
    data.write("HOUSE.TLK", "own house");
    data.write("RPG.PAL", "own palette");
    std::filesystem::create_directories(data.file("LANG/ko"));
    std::filesystem::create_directories(data.file("LANG/en_GB"));
    data.write("LANG/ko/BLANK.TLK", "ko blank");
    data.write("LANG/ko/RPG.PAL", "never read");
    data.write("LANG/en_GB/house.tlk", "en_GB house");
    data.use_as_data_folder();
  }
  // The chosen language outlives the fixture, so it is reset for the next test.
  void TearDown() override { set_language(""); }

  std::string read(const char* name) {
    std::string contents;
    EXPECT_TRUE(read_data_file(name, {1000, "a test file"}, contents)) << last_load_error();
    return contents;
  }

  TempDir data;
};

TEST_F(LanguageFiles, ScriptsComeFromTheLanguageThenItsLanguageAloneThenTheGame) {
  // A code is tried from the most specific form down: ko_KR.UTF-8 finds no folder of its own or
  // for ko_KR, then finds ko. The search never widens the other way, so en doesn't pick up en_GB.
  // A language counts as found even if it lacks one of the scripts.
  const struct {
    const char* code;
    const char* blank;
    const char* house;
    bool found;
  } cases[] = {
      {"", "own blank", "own house", false},          {"ko", "ko blank", "own house", true},
      {"ko_KR", "ko blank", "own house", true},       {"ko-KR", "ko blank", "own house", true},
      {"ko_KR.UTF-8", "ko blank", "own house", true}, {"en_GB", "own blank", "en_GB house", true},
      {"en", "own blank", "own house", false},  // a region's folder is no language's
      {"fr", "own blank", "own house", false},
  };
  for (const auto& c : cases) {
    set_language(c.code);
    EXPECT_EQ(read("BLANK.TLK"), c.blank) << c.code;
    EXPECT_EQ(read("HOUSE.TLK"), c.house) << c.code;
    EXPECT_EQ(read("RPG.PAL"), "own palette") << c.code << ": only talk scripts are translated";
    EXPECT_EQ(language_found(), c.found) << c.code;
  }
}

TEST_F(LanguageFiles, TheGamesIdentityIsTheSameInEveryLanguage) {
  const uint64_t own = data_identity();
  set_language("ko");
  EXPECT_EQ(data_identity(), own);
  // Korean is still chosen here, so this edits the very script that would be read, and the
  // identity must still hold. Only the change to the game's own BLANK.TLK below may alter it.
  data.write("LANG/ko/BLANK.TLK", "another translation");
  EXPECT_EQ(data_identity(), own);
  data.write("BLANK.TLK", "the game's own script changed");
  EXPECT_NE(data_identity(), own);
}

TEST(LanguageCodes, LocaleAndBrowserNamesAreAllowedAndNothingThatLeavesTheFolder) {
  for (const char* good : {"ko", "ko_KR", "en-US", "ko_KR.UTF-8", "sr_RS@latin", "zh_Hant"})
    EXPECT_TRUE(language_code_allowed(good)) << good;
  // The code becomes part of a folder path, so separators and dots that climb out of it are
  // refused, as are an empty code, a space and a first character that isn't a letter.
  for (const char* bad : {"", "../x", "ko/KR", "_ko", "1x", "ko KR", "ko\\x"})
    EXPECT_FALSE(language_code_allowed(bad)) << bad;
  // Each fallback drops one more suffix, first @latin and then _RS. The full code with its
  // modifier isn't in the list, while a plain code is its own single entry.
  EXPECT_EQ(language_fallbacks("sr_RS@latin"), (std::vector<std::string>{"sr_RS", "sr"}));
  EXPECT_EQ(language_fallbacks("ko"), (std::vector<std::string>{"ko"}));
}

}  // namespace
