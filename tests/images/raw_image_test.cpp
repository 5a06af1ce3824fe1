/*
 * Checks the loader for raw image files, which hold a width, a height and then the pixels, and the
 * function that draws such a file into the back buffer. Each test writes a file into a temporary
 * data folder and loads or draws it by name. Drawing tests first fill the back buffer with 7, so a
 * pixel that was skipped can be told from one that was drawn. Failures are judged by the return
 * value together with the last load error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "images/raw_image.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"

namespace {

using ImagePtr = std::unique_ptr<Image, decltype(&free_image)>;

// The pixel count is not tied to the width and height, so the tests can also build files that are
// too long or too short for their size.
std::vector<uint8_t> raw_file(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> file;
  append_u16(file, width);
  append_u16(file, height);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

class RawImageTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    dir.use_as_data_folder();
  }
  TempDir dir;
};

TEST_F(RawImageTest, FileIsTheImageBlockByteForByte) {
  // Bytes after the pixels are not part of the image.
  dir.write("A.FCE", raw_file(3, 2, {1, 2, 3, 4, 5, 6, 99}));
  ImagePtr image(load_raw_image("A.FCE"), free_image);
  ASSERT_TRUE(image) << last_load_error();
  // 4 size bytes plus 3 x 2 pixels make 10 bytes. The block keeps the size as two little-endian
  // words, just as in the file.
  EXPECT_EQ(std::vector<uint8_t>(image.get(), image.get() + 10),
            (std::vector<uint8_t>{3, 0, 2, 0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(RawImageTest, LargestImageBelow32768BytesLoads) {
  // 3 x 10921 + 4 = 32767.
  dir.write("BIG.FCE", raw_file(3, 10921, std::vector<uint8_t>(3 * 10921, 1)));
  ImagePtr image(load_raw_image("BIG.FCE"), free_image);
  ASSERT_TRUE(image) << last_load_error();
  EXPECT_EQ(image_height(image.get()), 10921);
}

TEST_F(RawImageTest, EmptyImageDrawsNothing) {
  // Either side being zero makes an image without pixels, which is a valid file: the draw succeeds
  // and the whole buffer stays at 7.
  for (auto size : {std::pair<uint16_t, uint16_t>{0, 5}, {5, 0}}) {
    dir.write("E.FCE", raw_file(size.first, size.second, {}));
    clear_back_buffer(7);
    ASSERT_TRUE(draw_portrait(10, 10, "E.FCE")) << last_load_error();
    EXPECT_EQ(std::vector<uint8_t>(back_buffer, back_buffer + FRAME_BYTES),
              std::vector<uint8_t>(FRAME_BYTES, 7));
  }
}

// Colour 255 is transparent, so those two pixels keep the 7 beneath them. The last check is one
// column right of the image, where no pixel may land.
TEST_F(RawImageTest, PortraitIsDrawnKeyedOnColour255) {
  dir.write("W5.FCE", raw_file(2, 2, {10, 255, 255, 11}));
  clear_back_buffer(7);
  ASSERT_TRUE(draw_portrait(5, 27, "W5.FCE"));
  EXPECT_EQ(at(back_buffer, 5, 27), 10);
  EXPECT_EQ(at(back_buffer, 6, 27), 7);
  EXPECT_EQ(at(back_buffer, 5, 28), 7);
  EXPECT_EQ(at(back_buffer, 6, 28), 11);
  EXPECT_EQ(at(back_buffer, 7, 27), 7);
}

TEST_F(RawImageTest, BadFilesFailNamingTheFile) {
  // The short 3 x 2 file has 4 + 5 = 9 of the 10 bytes it needs. The 65535 x 65535 file has no
  // pixels either, yet must report the size limit, so that check has to win over the length check.
  struct Bad {
    const char* name;
    std::vector<uint8_t> file;
    const char* fault;
  } cases[] = {
      {"no size", {3, 0, 2}, "too short for the image size"},
      {"pixels cut short", raw_file(3, 2, {1, 2, 3, 4, 5}), "a 3 x 2 image needs 10"},
      // 4 x 8191 + 4 = 32768.
      {"block of 32768 bytes", raw_file(4, 8191, std::vector<uint8_t>(4 * 8191)),
       "more than 32767 bytes"},
      {"wide and empty", raw_file(65535, 65535, {}), "more than 32767 bytes"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.name);
    dir.write("M7.FCE", bad.file);
    EXPECT_EQ(load_raw_image("M7.FCE"), nullptr);
    EXPECT_EQ(last_load_error().rfind("M7.FCE: ", 0), 0u) << last_load_error();
    EXPECT_NE(last_load_error().find(bad.fault), std::string::npos) << last_load_error();
    // The buffer is refilled for each case, so the check at (5, 53) shows that a failed load drew
    // nothing there.
    clear_back_buffer(7);
    EXPECT_FALSE(draw_portrait(5, 53, "M7.FCE"));
    EXPECT_EQ(at(back_buffer, 5, 53), 7);
  }
  EXPECT_FALSE(draw_portrait(5, 53, "M6.FCE"));
  EXPECT_EQ(last_load_error().rfind("M6.FCE: cannot open", 0), 0u) << last_load_error();
}

}  // namespace
