/*
 * Checks how DOS text is read as line pieces and as integers, from bytes in memory or from a file,
 * and how whole data files are read. Tests that use files point the data folder at a temporary
 * directory first, and a failed load leaves its reason in last_load_error.
 */
#include "platform/dos_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data_files.h"
#include "support/temp_dir.h"

namespace {

// The brackets show where each read_line call stopped. size must not exceed the 128 bytes of the
// buffer.
std::string read_all_lines(DosTextFile& file, int size) {
  std::string pieces;
  char buffer[128];
  while (file.read_line(buffer, size)) pieces += std::string("[") + buffer + "]";
  return pieces;
}

TEST(DosTextFile, DropsCarriageReturnsAnywhereAndEndsAt1A) {
  DosTextFile file;
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the a of "after" is one.
  file.open_bytes(
      std::string("ab\r\ncd\rx\r\r\nlast\x1A"
                  "after\n",
                  20));
  EXPECT_EQ(read_all_lines(file, 80), "[ab\n][cdx\n][last]");
  EXPECT_TRUE(file.at_end());
}

TEST(DosTextFile, ReadsLinesInPiecesOfSizeMinusOneBytes) {
  DosTextFile file;
  file.open_bytes("abcdefg\nhi\n\n");
  // Size 4 leaves three bytes beside the terminator, and a line feed counts as one of them.
  EXPECT_EQ(read_all_lines(file, 4), "[abc][def][g\n][hi\n][\n]");
  char buffer[4];
  EXPECT_FALSE(file.read_line(buffer, 4)) << "nothing left";
  file.open_bytes("x");
  EXPECT_FALSE(file.read_line(buffer, 0));
}

TEST(DosTextFile, ReadsIntegersAsScanfDoes) {
  DosTextFile file;
  file.open_bytes(" 12\n\t-7 +3 99999999999 -99999999999 0x 5");
  // Numbers too large for an int stop at its limits, and 0x reads as 0 with the x left for the
  // next read.
  const int expected[] = {12, -7, 3, 2147483647, -2147483647 - 1, 0};
  for (int want : expected) {
    int value = 1234;
    ASSERT_TRUE(file.read_int(value));
    EXPECT_EQ(value, want);
  }
  int value = 1234;
  EXPECT_FALSE(file.read_int(value)) << "stops at the x";
  EXPECT_EQ(value, 1234);
  char rest[8];
  ASSERT_TRUE(file.read_line(rest, 8));
  EXPECT_STREQ(rest, "x 5");
  file.open_bytes("  -z");
  EXPECT_FALSE(file.read_int(value));
  EXPECT_FALSE(file.at_end());
  file.open_bytes(" \n ");
  EXPECT_FALSE(file.read_int(value));
  EXPECT_TRUE(file.at_end());
}

TEST(DosTextFile, OpensFromTheDataFolderOrSetsTheLoadError) {
  TempDir dir;
  dir.write("A.DAT", std::string("1\r\n2\r\n"));
  dir.use_as_data_folder();
  DosTextFile file;
  ASSERT_TRUE(file.open("A.DAT"));
  EXPECT_EQ(read_all_lines(file, 80), "[1\n][2\n]");
  EXPECT_FALSE(file.open("MISSING.DAT"));
  EXPECT_TRUE(file.at_end()) << "a failed open leaves nothing to read";
  // rfind from position 0 can match only at the start, so this checks how the message begins.
  EXPECT_EQ(last_load_error().rfind("MISSING.DAT: ", 0), 0u) << last_load_error();
}

constexpr SizeLimit ANY_SIZE = {size_t(1) << 20, "a test file"};

TEST(DataFiles, ReadsWholeFilesFromTheDataFolder) {
  TempDir dir;
  dir.write("RPG.PAL", std::string(768, '\x3F'));
  dir.use_as_data_folder();
  EXPECT_EQ(data_path("RPG.PAL"), dir.path() + "/RPG.PAL");
  std::string bytes;
  ASSERT_TRUE(read_data_file("RPG.PAL", ANY_SIZE, bytes));
  EXPECT_EQ(bytes, std::string(768, '\x3F'));
  EXPECT_FALSE(read_data_file("NONE.PAL", ANY_SIZE, bytes));
  EXPECT_EQ(last_load_error().rfind("NONE.PAL: cannot open", 0), 0u) << last_load_error();
  dir.write("tile.spr", std::string("lower"));
  ASSERT_TRUE(read_data_file("TILE.SPR", ANY_SIZE, bytes)) << "names match in any case";
  EXPECT_EQ(bytes, "lower");
  set_load_error("%s: %d bytes, expected %d", "X.PAL", 5, 768);
  EXPECT_EQ(last_load_error(), "X.PAL: 5 bytes, expected 768");
}

}  // namespace
