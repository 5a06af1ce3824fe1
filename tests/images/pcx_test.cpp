/*
 * Builds small PCX files byte by byte and checks how the image, screen and palette readers decode
 * them. Each test writes a file into a temporary data folder, loads it by name, and then compares
 * the image block, the save buffer or the palette with bytes worked out by hand. The buffer and
 * palette are globals, so the fixture fills them with marker values before each test, which makes
 * both wanted and unwanted writes visible. The image and screen readers treat overlong runs and
 * size limits differently, and several tests pin down that difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "images/pcx.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "video/palette.h"

namespace {

using ImagePtr = std::unique_ptr<Image, decltype(&free_image)>;
using Bytes = std::vector<uint8_t>;

// A palette whose entry i is (i, 255 - i, 3) in 8 bits.
Bytes test_palette() {
  Bytes palette;
  for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), 3});
  return palette;
}

// A 128-byte header with only the window filled in, the pixel data, then the palette unmarked.
Bytes pcx_file(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max, const Bytes& data,
               const Bytes& palette = test_palette()) {
  Bytes file = {10, 5, 1, 8};
  // The four bounds go into bytes 4 to 11 in the order Xmin, Ymin, Xmax, Ymax. A negative bound is
  // stored as two's complement, so -1 becomes FF FF.
  for (int16_t v : {x_min, y_min, x_max, y_max}) append_u16(file, uint16_t(v));
  file.resize(128, 0);
  file.insert(file.end(), data.begin(), data.end());
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

Bytes pixels_of(const Image* image) {
  return Bytes(image_pixels(image), image_pixels(image) + image_width(image) * image_height(image));
}

Bytes frame_copy(const uint8_t* frame) { return Bytes(frame, frame + FRAME_BYTES); }

class PcxTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    dir.use_as_data_folder();
    // 77 and 1 are markers: a buffer byte still at 77, or a palette byte still at 1, was not
    // written by the reader under test.
    clear_save_buffer(77);
    std::memset(palette, 1, PALETTE_BYTES);
  }
  // Writes the file over any earlier P.PCX and loads it. The pointer is null when the load fails,
  // so tests assert it before using the pixels.
  ImagePtr image_from(const Bytes& file) {
    dir.write("P.PCX", file);
    return ImagePtr(load_pcx_image("P.PCX"), free_image);
  }
  TempDir dir;
};

// A byte above 192 is a run whose length is its low six bits, and the next byte is the colour: 193
// repeats once, 255 repeats 63 times. 192 itself is a plain pixel, so a colour above 192 can only
// be stored as a run, as 194, 200 does for two pixels of 200.
TEST_F(PcxTest, OnlyBytesAbove192StartARun) {
  struct Case {
    Bytes data;
    Bytes pixels;
  } cases[] = {
      {{192}, {192}},
      {{193, 192}, {192}},
      {{255, 7}, Bytes(63, 7)},
      {{5}, {5}},
      {{0, 194, 200, 191}, {0, 200, 200, 191}},
  };
  for (const Case& c : cases) {
    // The window bounds are inclusive, so a row of n pixels has Xmax = n - 1.
    ImagePtr image = image_from(pcx_file(0, 0, int16_t(c.pixels.size() - 1), 0, c.data));
    ASSERT_TRUE(image) << last_load_error();
    EXPECT_EQ(pixels_of(image.get()), c.pixels) << "first byte " << int(c.data[0]);
  }
}

TEST_F(PcxTest, ImageDropsRunPixelsPastTheRowEnd) {
  // 200 is a run of 8 in a row 4 wide. Four pixels of 9 are kept and four dropped, and row 1
  // starts with the next data byte rather than with the rest of the run.
  ImagePtr image = image_from(pcx_file(0, 0, 3, 1, {200, 9, 3, 3, 3, 3}));
  ASSERT_TRUE(image);
  EXPECT_EQ(std::vector<uint8_t>(image.get(), image.get() + 4), (Bytes{4, 0, 2, 0}));
  EXPECT_EQ(pixels_of(image.get()), (Bytes{9, 9, 9, 9, 3, 3, 3, 3}));
  EXPECT_EQ(palette[0], 1) << "the image reader leaves the palette alone";
}

TEST_F(PcxTest, ScreenKeepsRunPixelsPastTheRowEndInTheBuffer) {
  dir.write("P.PCX", pcx_file(0, 0, 3, 1, {200, 9, 3, 3, 3, 3}));
  Bytes expected = frame_copy(save_buffer);
  // The same file as in the image test, but all 8 pixels of the run land in the buffer, 4 of them
  // right of the picture. Row 1 still starts at offset 320.
  std::fill(expected.begin(), expected.begin() + 8, 9);
  std::fill(expected.begin() + 320, expected.begin() + 324, 3);
  ASSERT_TRUE(load_pcx_screen("P.PCX")) << last_load_error();
  EXPECT_EQ(frame_copy(save_buffer), expected);
}

TEST_F(PcxTest, RunPastColumn319GoesOnIntoTheNextBufferRow) {
  // Row 0 ends with a run of 10 from column 315; row 1 then overwrites its own 320 columns.
  Bytes data = {255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 202, 2};
  // One pixel of 4, then five runs of 63 in colour 5 up to column 315, then 63 of colour 6. Four
  // of those fit in row 1, and 59 go into columns 0 to 58 of row 2.
  Bytes second_row = {193, 4, 255, 5, 255, 5, 255, 5, 255, 5, 255, 5, 255, 6};
  data.insert(data.end(), second_row.begin(), second_row.end());
  dir.write("P.PCX", pcx_file(0, 0, 319, 1, data));
  ASSERT_TRUE(load_pcx_screen("P.PCX")) << last_load_error();
  EXPECT_EQ(at(save_buffer, 314, 0), 1);
  EXPECT_EQ(at(save_buffer, 319, 0), 2);
  EXPECT_EQ(at(save_buffer, 0, 1), 4);
  EXPECT_EQ(at(save_buffer, 1, 1), 5);
  EXPECT_EQ(at(save_buffer, 315, 1), 5);
  // Row 1's last run of 63 from column 316 spills into row 2.
  EXPECT_EQ(at(save_buffer, 316, 1), 6);
  EXPECT_EQ(at(save_buffer, 58, 2), 6);
  EXPECT_EQ(at(save_buffer, 59, 2), 77);
}

TEST_F(PcxTest, WindowGivesTheSizeButNotThePlace) {
  // Columns 10 to 19 make a width of 19 - 10 + 1 = 10, yet the picture lands at column 0.
  dir.write("P.PCX", pcx_file(10, 0, 19, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_TRUE(load_pcx_screen("P.PCX"));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(at(save_buffer, x, 0), x + 1);
  EXPECT_EQ(at(save_buffer, 10, 0), 77);
  ImagePtr image(load_pcx_image("P.PCX"), free_image);
  ASSERT_TRUE(image);
  EXPECT_EQ(image_width(image.get()), 10);
  EXPECT_EQ(image_height(image.get()), 1);
}

TEST_F(PcxTest, PaletteIsTheLast768BytesMadeSixBit) {
  dir.write("P.PCX", pcx_file(0, 0, 0, 0, {5}));
  // The palette reader goes first, while the buffer still holds its marker, to show that it leaves
  // the pixels alone. Both readers drop the low two bits: 255 becomes 63, 4 becomes 1 and 3
  // becomes 0.
  for (bool screen : {false, true}) {
    std::memset(palette, 1, PALETTE_BYTES);
    ASSERT_TRUE(screen ? load_pcx_screen("P.PCX") : load_pcx_palette("P.PCX"));
    EXPECT_EQ(palette[0], 0);
    EXPECT_EQ(palette[1], 63);     // 255
    EXPECT_EQ(palette[2], 0);      // 3
    EXPECT_EQ(palette[3 * 4], 1);  // 4
    EXPECT_EQ(palette[3 * 255], 63);
    EXPECT_EQ(save_buffer[0], screen ? 5 : 77);
  }
}

TEST_F(PcxTest, ReadsPastTheEndGive255) {
  // No palette: after the one byte of data every read is 255, a run of 63 of colour 255.
  ImagePtr image = image_from(pcx_file(0, 0, 2, 1, {7}, {}));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixels_of(image.get()), (Bytes{7, 255, 255, 255, 255, 255}));
  // Data cut short reads on through the palette bytes first, as the old reader did.
  image = image_from(pcx_file(0, 0, 3, 0, {}, Bytes(768, 6)));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixels_of(image.get()), (Bytes{6, 6, 6, 6}));
}

// Each reader's fault as a piece of its message; nullptr where that reader takes the file.
struct BadPcx {
  const char* name;
  Bytes file;
  const char* image_fault;
  const char* screen_fault;
};

// rfind with position 0 matches only at the very start, so the message must begin with the file
// name. The fault text may stand anywhere in it.
void expect_fault(const char* fault) {
  EXPECT_EQ(last_load_error().rfind("BAD.PCX: ", 0), 0u) << last_load_error();
  EXPECT_NE(last_load_error().find(fault), std::string::npos) << last_load_error();
}

TEST_F(PcxTest, BadFilesFailNamingTheFileAndChangeNothing) {
  const char* backwards = "ends before it starts";
  const char* too_big = "more than 32767 bytes";
  const char* off_screen = "larger than 320 x 200";
  const BadPcx cases[] = {
      {"short header", Bytes(127, 0), "128-byte header", "128-byte header"},
      {"Xmax below Xmin", pcx_file(5, 0, 4, 0, {}), backwards, backwards},
      {"Ymax below Ymin", pcx_file(0, 0, 0, -1, {}), backwards, backwards},
      // 182 x 181 + 4 = 32946.
      {"image block above 32767 bytes", pcx_file(0, 0, 181, 180, {}), too_big, nullptr},
      {"wider than the screen", pcx_file(0, 0, 320, 0, {}), nullptr, off_screen},
      {"taller than the screen", pcx_file(0, 0, 0, 200, {}), nullptr, off_screen},
      {"no room for a palette", pcx_file(0, 0, 0, 0, {1}, Bytes(100, 0)), nullptr,
       "768-byte palette"},
      // Cut short, the last row's runs of 63 from column 315 run past the end of the buffer.
      {"runs past the buffer end", pcx_file(0, 0, 319, 199, {}), too_big,
       "past the end of the screen"},
      {"window of 65536 columns", pcx_file(-32768, 0, 32767, 0, {}), "65536 x 1", "65536 x 1"},
  };
  for (const BadPcx& bad : cases) {
    SCOPED_TRACE(bad.name);
    dir.write("BAD.PCX", bad.file);
    ImagePtr image(load_pcx_image("BAD.PCX"), free_image);
    // Both outcomes are checked: a null fault means this reader must accept the file, so a limit
    // that belongs to one reader cannot creep into the other.
    EXPECT_EQ(image == nullptr, bad.image_fault != nullptr);
    if (bad.image_fault) expect_fault(bad.image_fault);

    std::memset(palette, 1, PALETTE_BYTES);
    // The copy is taken anew for each case, because a file that only the image reader refuses is
    // loaded here and changes the buffer.
    Bytes saved = frame_copy(save_buffer);
    bool screen_loaded = load_pcx_screen("BAD.PCX");
    EXPECT_EQ(screen_loaded, bad.screen_fault == nullptr);
    if (bad.screen_fault) {
      expect_fault(bad.screen_fault);
      EXPECT_EQ(frame_copy(save_buffer), saved);
      // Palette entry 1 starts with 1 in the file and would load as 1 >> 2 = 0, so a 1 here shows
      // the palette was not replaced.
      EXPECT_EQ(palette[3], 1);
    }
  }
}

TEST_F(PcxTest, MissingFileIsReported) {
  EXPECT_EQ(load_pcx_image("NO.PCX"), nullptr);
  EXPECT_FALSE(load_pcx_screen("NO.PCX"));
  EXPECT_FALSE(load_pcx_palette("NO.PCX"));
  EXPECT_EQ(last_load_error().rfind("NO.PCX: cannot open", 0), 0u) << last_load_error();
}

}  // namespace
