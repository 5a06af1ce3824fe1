// rpgkit spr and fce: image banks and raw images from indexed PNGs and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "images/file_bytes.h"
#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

// Builds image banks and raw images from small PNGs whose pixels tell where they came from, then
// compares the result with bytes laid out by hand. A bank is 13 zero bytes, a 16-bit count, one
// 32-bit offset per image, then the records; a raw image is just width, height and pixels. Round
// trips go through export and a second build, and compare the two built files. Size limits are
// tried on both sides of the edge.
std::vector<uint8_t> counting(int n, int start) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < n; ++i) pixels.push_back(uint8_t(start + i));
  return pixels;
}

// The iterator range keeps zero bytes, which the size fields are full of.
std::string bytes_of(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(RpgkitSpr, FolderBuildsRecordsInNameOrderAndRoundTrips) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::filesystem::create_directory(dir.file("src"));
  // The files are created out of name order, so a build that kept creation order would put b first
  // and fail.
  write_png_fixture(dir, "src/b.png", 1, 1, {255});
  write_png_fixture(dir, "src/a.png", 3, 2, counting(6, 10));
  write_png_fixture(dir, "src/c.png", 2, 1, {7, 8});
  expect_rpgkit_ok(dir, {"spr", "build", dir.file("src"), "-o", dir.file("BANK.SPR")});

  // The header is 13 + 2 = 15 bytes and three offsets add 12, so the first record starts at 27.
  // Record a takes 4 + 6 = 10 bytes and b takes 4 + 1 = 5, which puts b at 37 and c at 42.
  std::vector<uint8_t> expected(13, 0);
  append_u16(expected, 3);
  append_u32(expected, 27);       // a: 15 + 3 * 4
  append_u32(expected, 27 + 10);  // b
  append_u32(expected, 27 + 15);  // c
  // A bank record stores width and height less one: 3 x 2 becomes 2 and 1, and the 1 x 1 image
  // below becomes 0 and 0.
  for (uint8_t b : {2, 0, 1, 0}) expected.push_back(b);
  for (uint8_t b : counting(6, 10)) expected.push_back(b);
  for (uint8_t b : {0, 0, 0, 0, 255}) expected.push_back(b);
  for (uint8_t b : {1, 0, 0, 0, 7, 8}) expected.push_back(b);
  const std::string built = read_file(dir.file("BANK.SPR"));
  ASSERT_EQ(built, bytes_of(expected));

  // The bank carries no colours, so export takes them from this file; one repeated value is enough
  // to recognise it in the PNG.
  std::string palette(768, '\x11');
  dir.write("RPG.PAL", palette);
  expect_rpgkit_ok(dir, {"spr", "export", dir.file("BANK.SPR"), "--palette", dir.file("RPG.PAL"),
                         "-o", dir.file("out")});
  IndexedPng first;
  std::string error;
  ASSERT_TRUE(read_indexed_png(dir.file("out/000.png"), first, error)) << error;
  EXPECT_EQ(first.width, 3);
  EXPECT_EQ(first.palette_rgb, std::vector<uint8_t>(768, 0x11));
  // The rebuild sorts the exported files by name again, so it matches only if their numbered names
  // keep the bank's order.
  expect_rpgkit_ok(dir, {"spr", "build", dir.file("out"), "-o", dir.file("AGAIN.SPR")});
  EXPECT_EQ(read_file(dir.file("AGAIN.SPR")), built);
}

TEST(RpgkitSpr, SheetCellsGoLeftToRightThenDownAndCountStopsEarly) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // 4 x 4 sheet of 2 x 2 cells; each pixel holds its cell number * 10 + its place in the cell.
  std::vector<uint8_t> sheet(16);
  // For example x = 3, y = 1 lies in cell 1 at place 3, which gives 13. Cells 0 to 3 therefore
  // hold 0..3, 10..13, 20..23 and 30..33.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      sheet[size_t(y * 4 + x)] = uint8_t(((y / 2) * 2 + x / 2) * 10 + (y % 2) * 2 + x % 2);
  write_png_fixture(dir, "sheet.png", 4, 4, sheet);
  expect_rpgkit_ok(dir, {"spr", "build", dir.file("sheet.png"), "--cell", "2x2", "--count", "3",
                         "-o", dir.file("S.SPR")});
  const std::string built = read_file(dir.file("S.SPR"));
  // Header 15, offsets 12 and three records of 4 + 4 bytes make 51; a fourth cell taken in spite
  // of the count would change the size.
  ASSERT_EQ(built.size(), 15u + 3 * 4 + 3 * 8);
  EXPECT_EQ(built[13], 3);
  for (int cell = 0; cell < 3; ++cell) {
    // Cell 2 starts at 27 + 16 = 43 and must hold the size bytes 1, 0, 1, 0 and then 20..23.
    const std::string record = built.substr(27 + size_t(cell) * 8, 8);
    EXPECT_EQ(record, std::string("\x01\x00\x01\x00", 4) + bytes_of(counting(4, cell * 10)))
        << cell;
  }
}

TEST(RpgkitSpr, RefusesWhatTheGameCannotLoad) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // As one cell this needs 65536 + 4 = 65540 bytes, one column more than the accepted edge image
  // below.
  write_png_fixture(dir, "big.png", 256, 256, std::vector<uint8_t>(65536, 1));
  write_png_fixture(dir, "row.png", 201, 1, std::vector<uint8_t>(201, 1));
  // The height of 4 divides by 2 but the width of 5 does not, so one uneven side must be enough
  // for a refusal.
  write_png_fixture(dir, "odd.png", 5, 4, std::vector<uint8_t>(20, 1));
  dir.write("rgb.png", rgb_png_bytes(4, 4));
  const struct {
    const char* sheet;
    const char* cell;
    const char* message;
  } cases[] = {
      {"big.png", "256x256", "big.png cell 0: 256x256 is too large for a bank image"},
      {"row.png", "1x1", "201 cells, a bank holds at most 200"},
      {"odd.png", "2x2", "not a whole number of 2x2 cells"},
      {"rgb.png", "2x2", "not an indexed (palette) PNG"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_rpgkit(
        dir, {"spr", "build", dir.file(c.sheet), "--cell", c.cell, "-o", dir.file("OUT.SPR")});
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << run.stderr_text;
  }
  // The largest image that fits: 255 x 256 + 4 = 65284 bytes; and exactly 200 images.
  write_png_fixture(dir, "edge.png", 255, 256, std::vector<uint8_t>(255 * 256, 1));
  expect_rpgkit_ok(
      dir, {"spr", "build", dir.file("edge.png"), "--cell", "255x256", "-o", dir.file("EDGE.SPR")});
  // This is the 201-cell sheet refused above; the count brings it to 200, so the limit applies to
  // the cells taken and not to those on the sheet.
  expect_rpgkit_ok(dir, {"spr", "build", dir.file("row.png"), "--cell", "1x1", "--count", "200",
                         "-o", dir.file("FULL.SPR")});
}

TEST(RpgkitFce, BuildWritesTheImageBlockAndRoundTrips) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  write_png_fixture(dir, "face.png", 3, 2, {1, 2, 3, 4, 5, 255});
  expect_rpgkit_ok(dir, {"fce", "build", dir.file("face.png"), "-o", dir.file("W5.FCE")});
  const std::string built = read_file(dir.file("W5.FCE"));
  // A raw image stores 3 and 2 as they are, unlike a bank record, which stores them less one. The
  // length of 10 keeps the zero bytes in the literal.
  ASSERT_EQ(built, std::string("\x03\x00\x02\x00\x01\x02\x03\x04\x05\xFF", 10));
  expect_rpgkit_ok(dir, {"fce", "export", dir.file("W5.FCE"), "-o", dir.file("face2.png")});
  expect_rpgkit_ok(dir, {"fce", "build", dir.file("face2.png"), "-o", dir.file("AGAIN.FCE")});
  EXPECT_EQ(read_file(dir.file("AGAIN.FCE")), built);
}

TEST(RpgkitFce, RefusesImagesOf32768BytesOrMore) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The two fixtures meet the limit from both sides: 32767 bytes with the size fields must pass,
  // and 32768 must fail.
  write_png_fixture(dir, "fits.png", 3, 10921, std::vector<uint8_t>(3 * 10921, 2));  // 32763 + 4
  write_png_fixture(dir, "over.png", 2, 16382, std::vector<uint8_t>(2 * 16382, 2));  // 32764 + 4
  expect_rpgkit_ok(dir, {"fce", "build", dir.file("fits.png"), "-o", dir.file("FITS.FCE")});
  const ToolRun run =
      run_rpgkit(dir, {"fce", "build", dir.file("over.png"), "-o", dir.file("OVER.FCE")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("over.png: 2x16382 is too large for a raw image"),
            std::string::npos)
      << run.stderr_text;
  // A refused build must leave no output behind; the folder is new, so a file here could come from
  // this run only.
  EXPECT_FALSE(std::filesystem::exists(dir.file("OVER.FCE")));
}

}  // namespace
