/*
 * Draws images into back_buffer and compares the result pixel by pixel with what the source
 * position should give. The opaque and the keyed blit run through one table of clipping cases,
 * then their differences, row copies and the size limits of image blocks are checked. Images are
 * held in ImagePtr, which hands them to free_image when a test leaves early.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/video_fixture.h"
#include "video/blit.h"
#include "video/image.h"

namespace {

using ImagePtr = std::unique_ptr<Image, decltype(&free_image)>;

// Never 0 (the cleared frame) and never 255, so opaque and keyed draws agree.
uint8_t source_colour(int sx, int sy) { return uint8_t((sx + 17 * sy) % 250 + 1); }

// The colour depends on the source position, one step per column and 17 per row, so a clipped draw
// that starts at the wrong source pixel shows up as a wrong colour.
ImagePtr patterned_image(uint16_t width, uint16_t height) {
  ImagePtr image(alloc_image(width, height), free_image);
  uint8_t* pixels = image_pixels(image.get());
  for (int sy = 0; sy < height; ++sy)
    for (int sx = 0; sx < width; ++sx) pixels[sy * width + sx] = source_colour(sx, sy);
  return image;
}

ImagePtr image_of(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  ImagePtr image(alloc_image(width, height), free_image);
  std::copy(pixels.begin(), pixels.end(), image_pixels(image.get()));
  return image;
}

struct ClipCase {
  const char* name;
  uint16_t width, height;
  int16_t x, y;
  // Frame rectangle that must be covered, inclusive; first > last means nothing is drawn.
  int x0, y0, x1, y1;
};

// As a last column and row, -1 lies before the first one at 0, so the covered test fails for each
// pixel.
constexpr int NONE = -1;

// Where an image sticks out, the rectangle is its own area cut to 320 x 200: 16 columns from x =
// -3 end at 12, so 0 to 12 remain. In the case far up, 65531 rows from -32768 end at 32762, far
// below the frame, and all 200 frame rows are covered.
const ClipCase clip_cases[] = {
    {"left edge cut", 16, 16, -3, 5, 0, 5, 12, 20},
    {"one column at the right", 16, 16, 319, 0, 319, 0, 319, 15},
    {"just past the right", 16, 16, 320, 0, 0, 0, NONE, NONE},
    {"right edge at -1", 16, 16, -16, 0, 0, 0, NONE, NONE},
    {"last column only", 16, 16, -15, 0, 0, 0, 0, 15},
    {"bottom cut", 16, 16, 0, 190, 0, 190, 15, 199},
    {"bigger than the frame", 330, 150, -10, -10, 0, 0, 319, 139},
    {"zero width", 0, 16, 5, 5, 0, 0, NONE, NONE},
    {"zero height", 16, 0, 5, 5, 0, 0, NONE, NONE},
    {"zero width off the left", 0, 16, -1, 5, 0, 0, NONE, NONE},
    {"odd rows", 5, 3, 0, 0, 0, 0, 4, 2},
    {"below the frame", 16, 16, 0, 200, 0, 0, NONE, NONE},
    {"above the frame", 16, 16, 0, -16, 0, 0, NONE, NONE},
    // Right or bottom edges beyond 32767: a 16-bit sum would wrap negative and hide them.
    {"wider than 32767", 40000, 1, 0, 100, 0, 100, 319, 100},
    {"taller than 32767", 1, 40000, 5, 0, 5, 0, 5, 199},
    {"far up and very tall", 1, 65531, 7, -32768, 7, 0, 7, 199},
    {"far left and very wide", 65531, 1, -32768, 3, 0, 3, 319, 3},
};

using Blit = void (*)(int16_t, int16_t, const Image*);

}  // namespace

TEST_F(FramesTest, BlitsClipToTheFrame) {
  for (Blit blit : {blit_image, blit_image_keyed}) {
    for (const ClipCase& c : clip_cases) {
      SCOPED_TRACE(std::string(c.name) + (blit == blit_image ? " opaque" : " keyed"));
      ImagePtr image = patterned_image(c.width, c.height);
      ASSERT_TRUE(image);
      clear_back_buffer(0);
      blit(c.x, c.y, image.get());
      for (int fy = 0; fy < FRAME_HEIGHT; ++fy)
        for (int fx = 0; fx < FRAME_WIDTH; ++fx) {
          bool covered = fx >= c.x0 && fx <= c.x1 && fy >= c.y0 && fy <= c.y1;
          // Subtracting the draw position gives the source pixel: with x = -3 and y = 5, frame
          // pixel (0, 5) must show source (3, 0), colour 4.
          int expected = covered ? source_colour(fx - c.x, fy - c.y) : 0;
          ASSERT_EQ(at(back_buffer, fx, fy), expected) << "pixel " << fx << "," << fy;
        }
    }
  }
}

TEST_F(FramesTest, KeyedBlitSkipsOnlyColour255) {
  // Holds the neighbours 0 and 254 beside the key 255, and never the background 7, so a skipped
  // pixel can be told from a drawn one.
  ImagePtr image = image_of(3, 2, {255, 0, 254, 1, 255, 128});
  clear_back_buffer(7);
  blit_image_keyed(10, 10, image.get());
  EXPECT_EQ(at(back_buffer, 10, 10), 7);
  EXPECT_EQ(at(back_buffer, 11, 10), 0);
  EXPECT_EQ(at(back_buffer, 12, 10), 254);
  EXPECT_EQ(at(back_buffer, 10, 11), 1);
  EXPECT_EQ(at(back_buffer, 11, 11), 7);
  EXPECT_EQ(at(back_buffer, 12, 11), 128);

  // The opaque blit over the same place must write the 255s that the keyed one left out.
  blit_image(10, 10, image.get());
  EXPECT_EQ(at(back_buffer, 10, 10), 255);
  EXPECT_EQ(at(back_buffer, 11, 11), 255);
}

TEST_F(FramesTest, MissingImageDrawsNothing) {
  clear_back_buffer(7);
  blit_image(0, 0, nullptr);
  blit_image_keyed(0, 0, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(back_buffer, back_buffer + FRAME_BYTES),
            std::vector<uint8_t>(FRAME_BYTES, 7));
}

TEST_F(FramesTest, RowCopiesTakeTheSubRectangleAtTheStride) {
  ImagePtr image = patterned_image(10, 6);
  // The rectangle is given by its first and last source pixel, both included: columns 2 to 4 and
  // rows 1 to 3, with 10 pixels from one row to the next. The first pixel copied is therefore at 1
  // * 10 + 2 = 12.
  blit_rows(100, 50, image_pixels(image.get()), 2, 1, 4, 3, 10);
  blit_rows_keyed(200, 50, image_pixels(image.get()), 2, 1, 4, 3, 10);
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      EXPECT_EQ(at(back_buffer, 100 + dx, 50 + dy), source_colour(2 + dx, 1 + dy));
      EXPECT_EQ(at(back_buffer, 200 + dx, 50 + dy), source_colour(2 + dx, 1 + dy));
    }
  // One column and one row past the copy stay clear; if 4 and 3 were taken as a size, column 103
  // would be painted.
  EXPECT_EQ(at(back_buffer, 103, 50), 0);
  EXPECT_EQ(at(back_buffer, 100, 53), 0);
}

TEST(ImageBlock, HeaderIsWrittenAndTheBlockStaysWithin65535Bytes) {
  ImagePtr image(alloc_image(300, 200), free_image);
  ASSERT_TRUE(image);
  EXPECT_EQ(image_width(image.get()), 300);
  EXPECT_EQ(image_height(image.get()), 200);
  // 65531 pixels and the four bytes of width and height come to exactly 65535.
  ImagePtr largest(alloc_image(65531, 1), free_image);
  ASSERT_TRUE(largest);
  EXPECT_EQ(image_width(largest.get()), 65531);
  image_pixels(largest.get())[65530] = 1;  // the last pixel belongs to the block
  ImagePtr empty(alloc_image(0, 0), free_image);
  // An image without pixels still gets a block, so a null result keeps its meaning of failure.
  EXPECT_TRUE(empty);

  // One pixel more is refused. The next two sizes would fool a 16-bit product: 256 * 256 wraps to
  // 0 and 65535 * 65535 to 1, and both would look small enough.
  EXPECT_EQ(alloc_image(65532, 1), nullptr);
  EXPECT_EQ(alloc_image(256, 256), nullptr);
  EXPECT_EQ(alloc_image(65535, 65535), nullptr);
  free_image(nullptr);
}
