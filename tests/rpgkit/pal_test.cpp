// rpgkit pal: GIMP palettes and PNG palettes to RPG.PAL and back.
#include <gtest/gtest.h>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

// Runs the real tool on files in a temporary folder and compares the bytes it leaves, its exit
// status and its messages. Palettes go in as GIMP text or indexed PNG, become a 768-byte RPG.PAL,
// and come back out through export, so a second build must give the first build's bytes. Refused
// sources must exit with 1 and name the place, while wrong arguments must exit with 2. The tests
// share no files, as each makes its own folder.
TEST(RpgkitPal, GplBuildsEightBitColoursWithTheRestBlackAndRoundTrips) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write(
      "in.gpl",
      "GIMP Palette\nName: test\nColumns: 4\n# a comment\n255 0 3 red\n  0 128 255\tsky\n1 2 3\n");
  expect_rpgkit_ok(dir, {"pal", "build", dir.file("in.gpl"), "-o", dir.file("RPG.PAL")});
  std::string expected(768, '\0');
  // The explicit length of 9 is needed because the second byte is zero: a plain C string would end
  // after 0xFF. Bytes 9 to 767 stay zero, which is the black remainder.
  expected.replace(0, 9, std::string("\xFF\x00\x03\x00\x80\xFF\x01\x02\x03", 9));
  const std::string built = read_file(dir.file("RPG.PAL"));
  ASSERT_EQ(built, expected);

  // The command is the same in both passes, so the output name's extension alone has to select
  // text or PNG.
  for (const char* format : {"out.gpl", "out.png"}) {
    expect_rpgkit_ok(dir, {"pal", "export", dir.file("RPG.PAL"), "-o", dir.file(format)});
    expect_rpgkit_ok(dir, {"pal", "build", dir.file(format), "-o", dir.file("AGAIN.PAL")});
    EXPECT_EQ(read_file(dir.file("AGAIN.PAL")), built) << format;
  }
}

TEST(RpgkitPal, ExportedSwatchHoldsIndexYTimes16PlusX) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string palette(768, '\0');
  // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. Entry n starts with 21 * n
  // modulo 256, and as 21 is odd no two entries start alike; a swapped or shifted entry would
  // show.
  for (int i = 0; i < 768; ++i) palette[size_t(i)] = char(i * 7);
  dir.write("RPG.PAL", palette);
  expect_rpgkit_ok(dir, {"pal", "export", dir.file("RPG.PAL"), "-o", dir.file("swatch.png")});
  IndexedPng png;
  std::string error;
  ASSERT_TRUE(read_indexed_png(dir.file("swatch.png"), png, error)) << error;
  // The size is asserted first because the pixel indexes below are valid in a 16 x 16 image only.
  ASSERT_EQ(png.width, 16);
  ASSERT_EQ(png.height, 16);
  // Row 3, column 5 must hold 3 * 16 + 5 = 53, so each pixel shows its own palette index.
  EXPECT_EQ(png.pixels[3 * 16 + 5], 53);
  EXPECT_EQ(png.pixels[255], 255);
  EXPECT_EQ(std::string(png.palette_rgb.begin(), png.palette_rgb.end()), palette);
}

TEST(RpgkitPal, PngPaletteWithFewerColoursBuildsTheRestBlack) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  write_png_fixture(dir, "two.png", 1, 1, {0}, {10, 20, 30, 40, 50, 60});
  expect_rpgkit_ok(dir, {"pal", "build", dir.file("two.png"), "-o", dir.file("RPG.PAL")});
  const std::string built = read_file(dir.file("RPG.PAL"));
  // A shorter file must stop the test here: substr(6) throws when the string has fewer than 6
  // bytes.
  ASSERT_EQ(built.size(), 768u);
  // The PNG writer always stores 256 entries; the ones after the fixture's are black.
  EXPECT_EQ(built.substr(0, 6), std::string("\x0A\x14\x1E\x28\x32\x3C"));
  EXPECT_EQ(built.substr(6), std::string(762, '\0'));
}

TEST(RpgkitPal, RefusesBadSourcesNamingFileAndLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string too_many = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) too_many += "1 2 3\n";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"header.gpl", "JASC-PAL\n1 2 3\n", "header.gpl:1: not a GIMP palette"},
      {"range.gpl", "GIMP Palette\n1 2 3\n0 256 0 bright\n",
       "range.gpl:3: expected \"R G B name\""},
      {"short.gpl", "GIMP Palette\n1 2\n", "short.gpl:2:"},
      {"many.gpl", too_many, "many.gpl:258: more than 256 colours"},
      {"fake.png", "not a png at all", "fake.png: not a PNG file"},
      {"rgb.png", rgb_png_bytes(2, 2), "rgb.png: not an indexed (palette) PNG"},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.text);
    const ToolRun run =
        run_rpgkit(dir, {"pal", "build", dir.file(c.name), "-o", dir.file("RPG.PAL")});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << run.stderr_text;
    // rfind with position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(run.stderr_text.rfind("rpgkit pal: ", 0), 0u) << run.stderr_text;
  }
}

TEST(RpgkitPal, UsageErrorsExitTwoAndHelpExitsZero) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The source exists, so the first three runs below can fail through their arguments alone.
  dir.write("in.gpl", "GIMP Palette\n");
  EXPECT_EQ(run_rpgkit(dir, {"pal", "build", dir.file("in.gpl")}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"pal", "build", dir.file("in.gpl"), "-o", "x", "--bogus", "1"}).status,
            2);
  EXPECT_EQ(run_rpgkit(dir, {"pal", "squash", dir.file("in.gpl"), "-o", "x"}).status, 2);
  // in.txt is never written, yet the status must be 2 and not 1: the unknown extension counts as a
  // usage error.
  EXPECT_EQ(run_rpgkit(dir, {"pal", "build", dir.file("in.txt"), "-o", "x"}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"pal", "--help"}).status, 0);
  EXPECT_EQ(run_rpgkit(dir, {"pal", "export", "--help"}).status, 0);
}

}  // namespace
