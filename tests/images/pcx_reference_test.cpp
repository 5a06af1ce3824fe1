// Pictures written by ImageMagick must decode to the colours ImageMagick itself reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "images/pcx.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "video/palette.h"

namespace {

const char* const CONVERT = "/usr/bin/convert";

// True only when the shell command exits with status 0. Its error output is thrown away, so a
// failure shows up just as a failed assertion in the caller.
bool run(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// Collects raw bytes from the command's standard output. Appending with an explicit length keeps
// zero bytes, which are ordinary colour values here. If the pipe cannot be opened the result is
// empty, which the caller's size check catches.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) out.append(block, got);
  pclose(pipe);
  return out;
}

struct Source {
  const char* pattern;  // ImageMagick's own generators, sizes with even widths
  int width, height;
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.pattern; }

class PcxReferenceTest : public FramesTest, public ::testing::WithParamInterface<Source> {};

TEST_P(PcxReferenceTest, DecodesEveryPixelAsImageMagickReadsIt) {
  if (access(CONVERT, X_OK) != 0) GTEST_SKIP() << CONVERT << " is missing; cannot make PCX files";
  const Source& source = GetParam();
  TempDir dir;
  dir.use_as_data_folder();
  std::string png = dir.file("source.png"), pcx = dir.file("PIC.PCX");
  ASSERT_TRUE(run(std::string(CONVERT) + " " + source.pattern + " " + png));
  // Cutting the picture to at most 200 colours lets it be stored with a palette, one byte per
  // pixel. The header assertions below confirm that this form was really written.
  ASSERT_TRUE(run(std::string(CONVERT) + " " + png + " -colors 200 PCX:" + pcx));

  std::string file;
  ASSERT_TRUE(read_data_file("PIC.PCX", {size_t(1) << 20, "a PCX picture"}, file));
  // 128 header bytes plus a marker and 768 palette bytes. This must come before the fixed offsets
  // below are read.
  ASSERT_GT(file.size(), 128u + 769u);
  ASSERT_EQ(file[3], 8) << "bits per pixel";
  ASSERT_EQ(file[65], 1) << "planes";
  // The field is little-endian: 320 is stored as 0x40, 0x01. PCX rows have an even byte count, so
  // an odd width would be padded and differ here.
  ASSERT_EQ(uint8_t(file[66]) | uint8_t(file[67]) << 8, source.width) << "bytes per line";
  ASSERT_EQ(file[file.size() - 769], 0x0C) << "palette marker";

  std::string rgb = output_of(std::string(CONVERT) + " " + pcx + " -depth 8 rgb:-");
  size_t pixels = size_t(source.width) * source.height;
  ASSERT_EQ(rgb.size(), 3 * pixels);

  ASSERT_TRUE(load_pcx_screen("PIC.PCX")) << last_load_error();
  // A full-screen picture is too big for an Image block.
  std::unique_ptr<Image, decltype(&free_image)> image(load_pcx_image("PIC.PCX"), free_image);
  // 64 x 48 takes 3072 bytes plus the header and fits, while 320 x 200 takes 64000 and must be
  // refused by the image reader although the screen reader accepts it.
  bool fits = pixels + IMAGE_HEADER_BYTES <= 32767;
  ASSERT_EQ(image != nullptr, fits) << last_load_error();
  if (fits) {
    ASSERT_EQ(image_width(image.get()), source.width);
    ASSERT_EQ(image_height(image.get()), source.height);
  }

  // Mismatches are counted rather than asserted one by one, so a bad decode gives one failure
  // instead of thousands.
  int wrong = 0;
  for (size_t p = 0; p < pixels; ++p) {
    int x = int(p % source.width), y = int(p / source.width);
    uint8_t index = at(save_buffer, x, y);
    if (fits && image_pixels(image.get())[p] != index) ++wrong;
    // The loaded palette holds six bits per component, so the eight-bit reference is shifted down
    // by two before comparing: 255 becomes 63.
    for (int c = 0; c < 3; ++c)
      if (palette[3 * index + c] != uint8_t(rgb[3 * p + c]) >> 2) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Generated, PcxReferenceTest,
                         ::testing::Values(Source{"-size 64x48 -seed 7 plasma:", 64, 48},
                                           Source{"rose:", 70, 46},
                                           Source{"-size 320x200 -seed 3 plasma:", 320, 200},
                                           Source{"-size 30x9 gradient:red-blue", 30, 9}));

}  // namespace
