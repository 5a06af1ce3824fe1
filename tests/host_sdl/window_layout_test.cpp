/*
 * Checks the sums that size a window and place the 320x200 picture inside it, then the scaler that
 * turns a frame of colour indexes into 32-bit pixels. The layout tests are tables of inputs and
 * expected rectangles. The scaler tests share a fixture whose helper sets the size, scales the
 * fixture's frame through a grey colour table and hands back the output. Partial redraws follow a
 * longer path: the changed rows are found as spans, each span is mapped to the output rows it
 * reaches, and those rows are redrawn over the last picture.
 */
#include "host/picture/window_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

// The 4:3 shape alters the height alone: each step of scale adds 240 rows where the plain picture
// adds 200. The usable area of 1920x1040 holds even the largest case, 1280x960.
TEST(WindowSize, WholeScalesWithAndWithoutTheFourToThreeShape) {
  struct Case {
    int scale;
    bool aspect;
    int width, height;
  };
  const Case cases[] = {
      {1, false, 320, 200}, {2, false, 640, 400}, {3, false, 960, 600}, {4, false, 1280, 800},
      {1, true, 320, 240},  {2, true, 640, 480},  {3, true, 960, 720},  {4, true, 1280, 960},
  };
  for (const Case& c : cases) {
    WindowSize size = window_size_for(c.scale, c.aspect, 1920, 1040);
    EXPECT_EQ(size.width, c.width) << c.scale << " " << c.aspect;
    EXPECT_EQ(size.height, c.height) << c.scale << " " << c.aspect;
  }
}

TEST(WindowSize, ScaleZeroTakesTheLargestThatFitsTheUsableArea) {
  struct Case {
    bool aspect;
    int usable_width, usable_height;
    int width, height;
  };
  // The smaller of the two whole quotients decides. For 1280x1024 without the 4:3 shape, 1280 /
  // 320 is 4 and 1024 / 200 is 5, so 4x gives 1280x800. At 959 wide the quotient drops to 2
  // however tall the area is. The result is then held between 1 and MAX_WINDOW_SCALE.
  const Case cases[] = {
      {false, 1920, 1040, 1600, 1000},  // height 1000 fits, 1200 would not
      {true, 1920, 1040, 1280, 960},
      {false, 1280, 1024, 1280, 800},  // width-bound
      {true, 1024, 768, 960, 720},
      {false, 959, 2000, 640, 400},  // one pixel short of 3x
      {false, 200, 100, 320, 200},   // never below 1x
      {true, 0, 0, 320, 240},        // usable area unknown
      {false, 100000, 100000, 320 * MAX_WINDOW_SCALE, 200 * MAX_WINDOW_SCALE},
  };
  for (const Case& c : cases) {
    WindowSize size = window_size_for(0, c.aspect, c.usable_width, c.usable_height);
    EXPECT_EQ(size.width, c.width) << c.usable_width << "x" << c.usable_height;
    EXPECT_EQ(size.height, c.height) << c.usable_width << "x" << c.usable_height;
  }
}

// The limit is inclusive and holds for each side by itself, so one overlong side is enough to
// refuse a window of modest area. A side of zero is refused too.
TEST(WindowSize, AWindowIsDrawnOnlyUpToTheLargestDrawnSide) {
  EXPECT_TRUE(window_drawable(320, 200));
  EXPECT_TRUE(window_drawable(MAX_DRAWN_SIDE, MAX_DRAWN_SIDE));
  EXPECT_FALSE(window_drawable(40000, 40000));
  EXPECT_FALSE(window_drawable(MAX_DRAWN_SIDE + 1, 200));
  EXPECT_FALSE(window_drawable(320, MAX_DRAWN_SIDE + 1));
  EXPECT_FALSE(window_drawable(0, 200));
}

TEST(PictureRect, CentredAsLargeAsTheScalingAllows) {
  constexpr Scaling WHOLE = Scaling::WHOLE, SHARP = Scaling::SHARP, SMOOTH = Scaling::SMOOTH;
  struct Case {
    int output_width, output_height;
    bool aspect;
    Scaling scaling;
    int x, y, width, height;
  };
  // The margins left over are halved. 1920x1080 sharp takes the full height, 1080 * 320 / 200 =
  // 1728 wide, and (1920 - 1728) / 2 = 96 on the left. Whole scaling of 900x600 could go 3x by
  // height but only 2x by width, so 640x400 sits at 130, 100. Where whole scaling can't apply, the
  // picture is fitted as the other two modes do it: 300x100 gives 160x100 at x 70.
  const Case cases[] = {
      // Sharp and smooth fill the window as far as its shape allows.
      {960, 600, false, SHARP, 0, 0, 960, 600},
      {960, 720, true, SHARP, 0, 0, 960, 720},
      {1920, 1080, false, SHARP, 96, 0, 1728, 1080},
      {1920, 1080, true, SMOOTH, 240, 0, 1440, 1080},
      {800, 1000, false, SMOOTH, 0, 250, 800, 500},
      {1280, 1024, true, SHARP, 0, 32, 1280, 960},
      // Whole factors only: the rest is black on every side.
      {960, 600, false, WHOLE, 0, 0, 960, 600},
      {900, 600, false, WHOLE, 130, 100, 640, 400},
      {1920, 1080, false, WHOLE, 160, 40, 1600, 1000},
      {700, 1000, false, WHOLE, 30, 300, 640, 400},
      // No whole factor gives the 4:3 shape, nor fits a window smaller than the picture.
      {1280, 1024, true, WHOLE, 0, 32, 1280, 960},
      {300, 100, false, WHOLE, 70, 0, 160, 100},
  };
  for (const Case& c : cases) {
    PictureRect rect = picture_rect_for(c.output_width, c.output_height, c.aspect, c.scaling);
    std::string at = std::to_string(c.output_width) + "x" + std::to_string(c.output_height) + " " +
                     scaling_name(c.scaling) + (c.aspect ? " 4:3" : "");
    EXPECT_EQ(rect.x, c.x) << at;
    EXPECT_EQ(rect.y, c.y) << at;
    EXPECT_EQ(rect.width, c.width) << at;
    EXPECT_EQ(rect.height, c.height) << at;
  }
  // The factor counts unstretched 200-line pictures even when the output is 4:3: 720 / 200 rounds
  // down to 3, and for 1440x1080 the width limits it to 4. An output smaller than the picture
  // still gives 1, not 0.
  EXPECT_EQ(whole_factor_for(960, 720), 3);
  EXPECT_EQ(whole_factor_for(1440, 1080), 4);
  EXPECT_EQ(whole_factor_for(100, 100), 1);
}

class ScalerTest : public ::testing::Test {
 protected:
  ScalerTest() : frame(DISPLAY_BYTES, 0) {
    // Index i becomes an opaque grey with i in all three colour channels, so 77 is 0xFF4D4D4D. The
    // low byte of an output pixel can therefore be read back as its grey level.
    for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
  }
  // Sizes the scaler and draws the current frame into a tightly packed buffer, whose row pitch is
  // its width in pixels. The scaler keeps that size afterwards, which the partial redraw test
  // relies on.
  std::vector<uint32_t> scale(int width, int height, Scaling scaling = Scaling::SHARP) {
    scaler.set_size(width, height, scaling);
    // The fill has an alpha of 0xDE, which no entry of the colour table has, so a pixel the scaler
    // leaves unwritten can't pass for a drawn one.
    std::vector<uint32_t> out(size_t(width) * height, 0xDEADBEEF);
    scaler.scale(frame.data(), colours, out.data(), width);
    return out;
  }
  std::vector<uint8_t> frame;
  uint32_t colours[256];
  PictureScaler scaler;
};

TEST_F(ScalerTest, WholeMultipleIsNearestNeighbourThroughTheColourTable) {
  // Indexes step by 7 along a row, so reading the pixel next door gives a different colour and is
  // counted as wrong.
  for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i * 7 + i / DISPLAY_WIDTH);
  // Each factor with a writer of its own, and one past them.
  for (int factor = 1; factor <= 9; ++factor) {
    int width = DISPLAY_WIDTH * factor, height = DISPLAY_HEIGHT * factor;
    std::vector<uint32_t> out = scale(width, height);
    long wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Integer division finds the source pixel: at factor 3, output columns 3 to 5 all come
        // from source column 1. Mismatches are summed so that a fault gives one message per factor
        // instead of one per pixel.
        wrong +=
            out[size_t(y) * width + x] != colours[frame[(y / factor) * DISPLAY_WIDTH + x / factor]];
      }
    }
    EXPECT_EQ(wrong, 0) << "factor " << factor;
  }
}

// Scaling only the changed rows over the last picture gives what scaling all of it gives,
// also where the linear step blends rows on both sides of a changed span.
TEST_F(ScalerTest, ChangedRowsOverTheLastPictureEqualTheWholePicture) {
  for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i * 7 + i / DISPLAY_WIDTH);
  std::vector<uint8_t> before = frame;
  // The rows take in both edges of the picture, neighbours, and a near pair. With a gap of 2, rows
  // 57 and 60 are 3 apart and stay in separate spans, while 60 to 62 form one. The exclusive or
  // with a nonzero value guarantees that each touched pixel really changes.
  for (int y : {0, 1, 2, 57, 60, 61, 62, 133, 199}) {
    for (int x = 10; x < 200; x += 3) frame[size_t(y) * DISPLAY_WIDTH + x] ^= 0x5A;
  }
  std::vector<RowSpan> spans;
  changed_rows(frame.data(), before.data(), 2, spans);
  struct Case {
    int width, height;
    Scaling scaling;
  };
  for (Case c : {Case{960, 600, Scaling::WHOLE}, Case{1920, 1200, Scaling::WHOLE},
                 Case{960, 720, Scaling::SHARP}, Case{1000, 611, Scaling::SHARP},
                 Case{700, 450, Scaling::SMOOTH}, Case{321, 201, Scaling::SMOOTH}}) {
    std::vector<uint32_t> whole = scale(c.width, c.height, c.scaling);
    // The swap puts the old picture into the frame, so out starts as what was last shown. The
    // second swap must come before the partial redraw, which reads the new picture. Both calls set
    // the same size, so the scaler is ready for this case.
    std::swap(frame, before);
    std::vector<uint32_t> out = scale(c.width, c.height, c.scaling);
    std::swap(frame, before);
    for (const RowSpan& span : spans) {
      RowSpan reached = scaler.rows_reached(span);
      ASSERT_LE(0, reached.first);
      ASSERT_LE(reached.end, c.height);
      // The destination starts at the first output row the span reaches, not at row 0 of the
      // picture, so the pointer has to be moved on by that many rows.
      scaler.scale_rows(frame.data(), colours, span, out.data() + size_t(reached.first) * c.width,
                        c.width);
    }
    EXPECT_TRUE(out == whole) << c.width << "x" << c.height << " " << scaling_name(c.scaling);
  }
}

TEST(ChangedRows, SpansOfChangedRowsJoinedAcrossSmallGaps) {
  std::vector<uint8_t> before(DISPLAY_BYTES, 1);
  struct Case {
    std::vector<int> rows;  // each changed in one pixel
    int gap;
    std::vector<std::pair<int, int>> spans;
  };
  // Two changed rows share a span when their distance is at most the gap. Rows 4 and 6 are 2
  // apart: a gap of 1 keeps them separate, a gap of 2 gives 4 to 7. The end is one past the last
  // changed row, and the unchanged row between is carried along.
  const Case cases[] = {
      {{}, 3, {}},
      {{0}, 3, {{0, 1}}},
      {{199}, 1, {{199, 200}}},
      {{4, 5, 6}, 1, {{4, 7}}},
      {{4, 6}, 1, {{4, 5}, {6, 7}}},
      {{4, 6}, 2, {{4, 7}}},
      {{10, 13, 50, 52, 199}, 3, {{10, 14}, {50, 53}, {199, 200}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> frame = before;
    // The changed column moves with the row, 50 for row 10 and 3 for row 199, so a comparison that
    // looked at only part of a row would miss some.
    for (int y : c.rows) frame[size_t(y) * DISPLAY_WIDTH + (y * 37) % DISPLAY_WIDTH] = 2;
    std::vector<RowSpan> spans{{7, 8}};  // what a last call left is dropped
    changed_rows(frame.data(), before.data(), c.gap, spans);
    std::vector<std::pair<int, int>> found;
    for (const RowSpan& span : spans) found.emplace_back(span.first, span.end);
    EXPECT_EQ(found, c.spans) << "gap " << c.gap << ", " << c.rows.size() << " rows";
  }
}

TEST_F(ScalerTest, FourToThreeBlendsOnlyWhereSourceRowsMeet) {
  // Rows alternate black and white; 3x gives 600 rows stretched to 720.
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    for (int x = 0; x < DISPLAY_WIDTH; ++x) frame[y * DISPLAY_WIDTH + x] = y % 2 ? 255 : 0;
  }
  std::vector<uint32_t> out = scale(960, 720);
  auto grey = [&](int x, int y) { return int(out[size_t(y) * 960 + x] & 0xFF); };
  // One source row covers 720 / 200 = 3.6 output rows. Rows 0 to 2 lie wholly in the black one,
  // row 3 straddles the border at 3.6 and is mixed, and row 4 is already pure white.
  for (int y : {0, 1, 2}) EXPECT_EQ(grey(0, y), 0) << y;
  EXPECT_GT(grey(0, 3), 0);
  EXPECT_LT(grey(0, 3), 255);
  EXPECT_EQ(grey(0, 4), 255);
  EXPECT_EQ(grey(0, 719), 255);
  int blended_run = 0;
  for (int y = 0; y < 720; ++y) {
    // Source rows are uniform, so every column must match the first, and the checks below can look
    // at column 0 alone.
    for (int x = 1; x < 960; ++x) ASSERT_EQ(out[size_t(y) * 960 + x], out[size_t(y) * 960]);
    int value = grey(0, y);
    // Every channel, alpha included, is blended the same way.
    EXPECT_EQ(out[size_t(y) * 960], 0xFF000000u | uint32_t(value) * 0x010101u) << y;
    // A whole-factor row is 1.2 output rows tall: the linear step softens at most the two
    // output rows where source rows meet, and leaves the rest sharp.
    blended_run = value != 0 && value != 255 ? blended_run + 1 : 0;
    EXPECT_LE(blended_run, 2) << y;
  }
}

TEST_F(ScalerTest, SmoothBlendsFromThePicturesOwnSize) {
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    for (int x = 0; x < DISPLAY_WIDTH; ++x) frame[y * DISPLAY_WIDTH + x] = y % 2 ? 255 : 0;
  }
  // At 3x sharp keeps two of every three rows pure; smooth blends every row but the edges.
  std::vector<uint32_t> sharp = scale(960, 600, Scaling::SHARP);
  std::vector<uint32_t> smooth = scale(960, 600, Scaling::SMOOTH);
  int sharp_blended = 0, smooth_blended = 0;
  for (int y = 0; y < 600; ++y) {
    auto blended = [](uint32_t pixel) { return (pixel & 0xFF) != 0 && (pixel & 0xFF) != 255; };
    sharp_blended += blended(sharp[size_t(y) * 960]);
    smooth_blended += blended(smooth[size_t(y) * 960]);
  }
  // 600 is exactly 3 times 200, so the whole-factor step already fills the output and sharp has
  // nothing left to blend.
  EXPECT_EQ(sharp_blended, 0);
  EXPECT_GT(smooth_blended, 300);
}

TEST_F(ScalerTest, UniformPictureStaysUniformAtAnySize) {
  std::fill(frame.begin(), frame.end(), 77);
  // Blend weights that didn't add up to a whole would darken or brighten a flat picture, turning
  // 77 into 76 for instance. The sizes cover uneven enlargement, one pixel more than the picture
  // each way, and shrinking.
  for (auto [width, height] :
       {std::pair{1728, 1080}, std::pair{1440, 1080}, std::pair{321, 201}, std::pair{100, 62}}) {
    for (Scaling scaling : {Scaling::SHARP, Scaling::SMOOTH}) {
      std::vector<uint32_t> out = scale(width, height, scaling);
      for (uint32_t pixel : out) ASSERT_EQ(pixel, colours[77]) << width << "x" << height;
    }
  }
}

}  // namespace
