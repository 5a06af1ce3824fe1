/*
 * Builds sprite bank files in memory and checks how they load into a table of images with a count.
 * A file holds filler, a count, a table of offsets and the records those offsets point to, and the
 * helpers can reorder, share, cut or misdirect these parts. The fixture writes each file to a
 * temporary folder, loads it into its own bank and frees the images afterwards. A load is expected
 * to be all or nothing: on failure both the count and the bank must stay as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"

namespace {

// One record as stored, with each side one less than its real size, so 0, 0 describes a 1 x 1
// image with a single pixel.
struct Record {
  uint16_t width_less_one, height_less_one;
  std::vector<uint8_t> pixels;
};

// Values wrap past 255: the 384 pixels of a 16 x 24 image starting at 1 reach 255 and go on with
// 0.
std::vector<uint8_t> pixels_from(uint8_t first, size_t count) {
  std::vector<uint8_t> pixels(count);
  for (size_t i = 0; i < count; ++i) pixels[i] = uint8_t(first + i);
  return pixels;
}

// A .SPR file: 13 filler bytes, the count, the table, then the records in the order `stored`.
// Table entry i points at record table[i]; records that no entry names are still stored.
std::vector<uint8_t> spr_file(const std::vector<Record>& records, const std::vector<int>& table,
                              const std::vector<int>& stored) {
  std::vector<uint8_t> file(13, 0xEE);
  append_u16(file, uint16_t(table.size()));
  // The count sits at offset 13 and the table at 15, so with three entries the records start at 15
  // + 12 = 27.
  size_t data_start = file.size() + 4 * table.size();
  std::vector<uint8_t> data;
  std::vector<uint32_t> position(records.size());
  // Offsets count from the start of the file and are noted as records are laid down, so the table
  // can be written in another order afterwards. With three_records stored in order, record 0 takes
  // 4 + 384 bytes and record 1 starts at 27 + 388 = 415. A record left out of `stored` would keep
  // offset 0.
  for (int r : stored) {
    position[r] = uint32_t(data_start + data.size());
    append_u16(data, records[r].width_less_one);
    append_u16(data, records[r].height_less_one);
    data.insert(data.end(), records[r].pixels.begin(), records[r].pixels.end());
  }
  for (int r : table) append_u32(file, position[r]);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The count and the real number of table entries are separate, so a file can claim more images
// than its table holds. Each entry is offset 0, pointing back into the zeroed filler.
std::vector<uint8_t> with_count(int16_t n, size_t table_entries) {
  std::vector<uint8_t> file(13, 0);
  append_u16(file, uint16_t(n));
  for (size_t i = 0; i < table_entries; ++i) append_u32(file, 0);
  return file;
}

std::vector<uint8_t> image_bytes(const Image* image) {
  return std::vector<uint8_t>(image, image + 4 + image_width(image) * image_height(image));
}

class SpriteBankTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.use_as_data_folder(); }
  void TearDown() override {
    // The bank owns its images. Each slot is cleared after it is freed, so no stale pointer is
    // left behind.
    for (Image*& image : bank) {
      free_image(image);
      image = nullptr;
    }
  }
  bool load(const std::vector<uint8_t>& file) {
    dir.write("TEST.SPR", file);
    return load_sprite_bank("TEST.SPR", bank, &count);
  }

  TempDir dir;
  Image* bank[BANK_CAPACITY] = {};
  // 7 is a marker: after a failed first load it must still be there.
  int16_t count = 7;
};

const std::vector<Record> three_records = {
    {15, 23, pixels_from(1, 16 * 24)}, {0, 0, {42}}, {2, 1, {9, 8, 7, 6, 5, 4}}};

TEST_F(SpriteBankTest, RecordsBecomeImagesWithWidthAndHeightOneMoreThanStored) {
  ASSERT_TRUE(load(spr_file(three_records, {0, 1, 2}, {0, 1, 2}))) << last_load_error();
  EXPECT_EQ(count, 3);
  std::vector<uint8_t> tall = {16, 0, 24, 0};
  std::vector<uint8_t> tall_pixels = pixels_from(1, 16 * 24);
  tall.insert(tall.end(), tall_pixels.begin(), tall_pixels.end());
  EXPECT_EQ(image_bytes(bank[0]), tall);
  EXPECT_EQ(image_bytes(bank[1]), (std::vector<uint8_t>{1, 0, 1, 0, 42}));
  EXPECT_EQ(image_bytes(bank[2]), (std::vector<uint8_t>{3, 0, 2, 0, 9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(bank[3], nullptr);
}

TEST_F(SpriteBankTest, OnlyTheTableDecidesWhichRecordIsWhichImage) {
  ASSERT_TRUE(load(spr_file(three_records, {0, 1, 2}, {0, 1, 2})));
  std::vector<std::vector<uint8_t>> in_order;
  for (int i = 0; i < 3; ++i) in_order.push_back(image_bytes(bank[i]));

  // The records are stored backwards while the table still names them 0, 1, 2, so a loader that
  // read them in file order would fail here.
  ASSERT_TRUE(load(spr_file(three_records, {0, 1, 2}, {2, 1, 0})));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(image_bytes(bank[i]), in_order[i]) << "image " << i;

  // Entries 0 and 2 share one record; the second record is stored but named by no entry.
  ASSERT_TRUE(load(spr_file(three_records, {2, 0, 2}, {1, 2, 0})));
  EXPECT_EQ(count, 3);
  // Two entries that share a record must still get separate blocks, because TearDown frees each
  // slot and would otherwise free one block twice.
  EXPECT_NE(bank[0], bank[2]);
  EXPECT_EQ(image_bytes(bank[0]), in_order[2]);
  EXPECT_EQ(image_bytes(bank[1]), in_order[0]);
  EXPECT_EQ(image_bytes(bank[2]), in_order[2]);
}

TEST_F(SpriteBankTest, ZeroOrNegativeCountLoadsNothingAndIsKeptAsRead) {
  // A count of zero or less is a successful load, not an error, and the negative value is passed
  // on unchanged, so callers can see -3 in the count.
  for (int16_t n : {0, -3}) {
    ASSERT_TRUE(load(with_count(n, 0))) << last_load_error();
    EXPECT_EQ(count, n);
    EXPECT_EQ(bank[0], nullptr);
  }
}

TEST_F(SpriteBankTest, ImageOfExactly65535BytesLoads) {
  // 19 x 3449 pixels + 4 header bytes = 65535.
  ASSERT_TRUE(load(spr_file({{18, 3448, std::vector<uint8_t>(19 * 3449, 3)}}, {0}, {0})))
      << last_load_error();
  EXPECT_EQ(image_width(bank[0]), 19);
  EXPECT_EQ(image_height(bank[0]), 3449);
}

TEST_F(SpriteBankTest, FullBankOf200Loads) {
  // Every entry points at offset 0, whose zero fields make a 1 x 1 image.
  ASSERT_TRUE(load(with_count(200, 200))) << last_load_error();
  EXPECT_EQ(count, 200);
  // The header fields come from bytes 0 to 3 of the file and the single pixel from byte 4, all
  // zero.
  EXPECT_EQ(image_bytes(bank[199]), (std::vector<uint8_t>{1, 0, 1, 0, 0}));
}

struct BadBank {
  const char* name;
  std::vector<uint8_t> file;
  const char* fault;  // a piece of the message
};

std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t drop) {
  file.resize(file.size() - drop);
  return file;
}

// Overwrites table entry 1, which lies at 15 + 4 = 19, low byte first.
std::vector<uint8_t> second_position(std::vector<uint8_t> file, uint32_t position) {
  for (int i = 0; i < 4; ++i) file[19 + i] = uint8_t(position >> (8 * i));
  return file;
}

TEST_F(SpriteBankTest, BadFilesFailNamingTheFileAndLeaveTheBankAsItWas) {
  const std::vector<Record> two = {{1, 1, {1, 2, 3, 4}}, {2, 2, pixels_from(0, 9)}};
  // Record 1 of `two` takes 4 + 9 = 13 bytes at the end of the file. Dropping 11 leaves half its
  // header, and dropping 1 leaves its last pixel missing. Record 0 is intact in these cases, so
  // the message must name image 1.
  const BadBank cases[] = {
      {"no count", std::vector<uint8_t>(14, 0), "too short for the image count"},
      {"count above capacity", with_count(201, 201), "201 images"},
      {"table cut short", cut(with_count(3, 3), 1), "table of 3 images"},
      {"record past the end", second_position(spr_file(two, {0, 1}, {0, 1}), 5000), "image 1"},
      {"record header cut", cut(spr_file(two, {0, 1}, {0, 1}), 11), "image 1"},
      {"pixels cut short", cut(spr_file(two, {0, 1}, {0, 1}), 1), "image 1"},
      // 4 x 16383 pixels + 4 = 65536.
      {"image over 65535 bytes",
       spr_file({two[0], {3, 16382, std::vector<uint8_t>(4 * 16383, 1)}}, {0, 1}, {0, 1}),
       "more than 65535 bytes"},
  };
  for (const BadBank& bad : cases) {
    SCOPED_TRACE(bad.name);
    // Clears out the message of the previous case, so a load that fails without setting one cannot
    // pass on old text.
    set_load_error("none");
    EXPECT_FALSE(load(bad.file));
    EXPECT_NE(last_load_error().find("TEST.SPR: "), std::string::npos) << last_load_error();
    EXPECT_NE(last_load_error().find(bad.fault), std::string::npos) << last_load_error();
    EXPECT_EQ(count, 7);
    // In several cases image 0 is valid and only image 1 is bad, so an empty slot here shows that
    // a partly read bank is not handed over.
    EXPECT_EQ(bank[0], nullptr);
  }
}

TEST_F(SpriteBankTest, FailedReloadKeepsTheImagesOfTheEarlierLoad) {
  ASSERT_TRUE(load(spr_file(three_records, {0, 1, 2}, {0, 1, 2})));
  Image* first = bank[0];
  // Only the last record is damaged, yet the first slot must keep its old pointer too. Replacing
  // images one at a time as they are read would break this.
  EXPECT_FALSE(load(cut(spr_file(three_records, {0, 1, 2}, {0, 1, 2}), 1)));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(bank[0], first);
  EXPECT_EQ(image_width(bank[2]), 3);
}

TEST_F(SpriteBankTest, MissingFileIsReported) {
  EXPECT_FALSE(load_sprite_bank("NONE.SPR", bank, &count));
  EXPECT_EQ(last_load_error().rfind("NONE.SPR: cannot open", 0), 0u) << last_load_error();
  EXPECT_EQ(count, 7);
}

TEST_F(SpriteBankTest, GlobalBanksAreSeparateTables) {
  dir.write("TILE.SPR", spr_file(three_records, {1}, {1}));
  ASSERT_TRUE(load_sprite_bank("TILE.SPR", tile_bank, &tile_count));
  EXPECT_EQ(tile_count, 1);
  EXPECT_EQ(image_bytes(tile_bank[0]), (std::vector<uint8_t>{1, 0, 1, 0, 42}));
  EXPECT_EQ(sprite_bank[0], nullptr);
  // TearDown frees only the fixture's own bank, so the image in the global one has to be freed and
  // its slot cleared here, or it would stay behind for later tests.
  free_image(tile_bank[0]);
  tile_bank[0] = nullptr;
}

}  // namespace
