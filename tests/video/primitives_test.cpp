/*
 * Checks the drawing primitives pixel by pixel against back_buffer. Lines and outlines are table
 * cases: each runs on a cleared frame, and a predicate says which pixels must be inked, so stray
 * pixels fail as well as absent ones. The shading tests instead start from a patterned frame and a
 * simple shade_table, and compare with a copy taken beforehand.
 */
#include <functional>
#include <vector>

#include "support/video_fixture.h"
#include "video/palette.h"
#include "video/primitives.h"

namespace {

// Must differ from the cleared background of 0 and fit in a byte, or the pixel comparison would
// mean nothing.
constexpr int INK = 9;

struct LineCase {
  const char* name;
  std::function<void()> draw;
  // The pixels that must hold INK; every other pixel must stay 0.
  std::function<bool(int x, int y)> inked;
};

// Bounds are inclusive.
std::function<bool(int, int)> box(int x0, int y0, int x1, int y1) {
  // The bounds are captured by value because the predicate outlives this call. Bounds in reverse
  // order match no pixel, so box(1, 1, 0, 0) stands for an empty frame.
  return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

std::function<bool(int, int)> outline(int x0, int y0, int x1, int y1) {
  return [=](int x, int y) {
    bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
    return inside && (x == x0 || x == x1 || y == y0 || y == y1);
  };
}

std::vector<uint8_t> snapshot() { return {back_buffer, back_buffer + FRAME_BYTES}; }

}  // namespace

TEST_F(FramesTest, LinesAndOutlinesSetExactlyTheirPixels) {
  // The oversized rectangle has all four edges outside the frame and must leave it empty: its
  // edges are not pulled in to the border.
  const LineCase cases[] = {
      {"hline reversed ends", [] { draw_hline(10, 5, 3, INK); }, box(5, 3, 10, 3)},
      {"hline one pixel", [] { draw_hline(7, 7, 3, INK); }, box(7, 3, 7, 3)},
      {"vline reversed ends", [] { draw_vline(4, 9, 2, INK); }, box(4, 2, 4, 9)},
      {"rect one pixel", [] { draw_rect(3, 3, 3, 3, INK); }, box(3, 3, 3, 3)},
      {"rect panel", [] { draw_rect(4, 139, 315, 195, INK); }, outline(4, 139, 315, 195)},
      {"rect opposite corners", [] { draw_rect(315, 195, 4, 139, INK); },
       outline(4, 139, 315, 195)},
      {"colour low byte", [] { draw_hline(0, 0, 0, 0x100 + INK); }, box(0, 0, 0, 0)},
      {"hline clipped", [] { draw_hline(-5, 400, 199, INK); }, box(0, 199, 319, 199)},
      {"vline clipped", [] { draw_vline(319, -10, 250, INK); }, box(319, 0, 319, 199)},
      {"lines off the frame",
       [] {
         // Rows -1 and 200 and columns -1 and 320 are the first ones outside the frame, and the
         // long spans use the ends of the 16-bit range.
         draw_hline(-32768, 32767, -1, INK);
         draw_hline(0, 10, 200, INK);
         draw_vline(-1, 0, 10, INK);
         draw_vline(320, -32768, 32767, INK);
       },
       box(1, 1, 0, 0)},
      {"rect larger than the frame", [] { draw_rect(-10, -10, 330, 210, INK); }, box(1, 1, 0, 0)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_back_buffer(0);
    c.draw();
    for (int y = 0; y < FRAME_HEIGHT; ++y)
      for (int x = 0; x < FRAME_WIDTH; ++x)
        ASSERT_EQ(at(back_buffer, x, y), c.inked(x, y) ? INK : 0) << "pixel " << x << "," << y;
  }
}

TEST_F(FramesTest, PixelsRoundTripAndOffFramePixelsAreIgnored) {
  put_pixel(319, 199, 44);
  EXPECT_EQ(get_pixel(319, 199), 44);
  EXPECT_EQ(at(back_buffer, 319, 199), 44);
  put_pixel(12, 34, 0x1AB);
  EXPECT_EQ(get_pixel(12, 34), 0xAB);

  std::vector<uint8_t> before = snapshot();
  // Without a check on x, (320, 0) would land at offset 320, which is pixel (0, 1); the snapshot
  // comparison would reveal it.
  const int16_t outside[][2] = {{-1, 0}, {320, 0}, {0, -1}, {0, 200}, {-32768, 32767}};
  for (const auto& p : outside) {
    put_pixel(p[0], p[1], 1);
    EXPECT_EQ(get_pixel(p[0], p[1]), 0);
  }
  EXPECT_EQ(snapshot(), before);
}

// Shading adds 1 to a pixel here, so a pixel's value tells how many times it was remapped.
class ShadeRectTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    for (int i = 0; i < PALETTE_ENTRIES; ++i) shade_table[i] = uint8_t(i + 1);
    // Values stop at 250, so adding 1 or 2 never wraps, and since 320 is not a multiple of 251
    // neighbouring rows differ.
    for (int i = 0; i < FRAME_BYTES; ++i) back_buffer[i] = uint8_t(i % 251);
    before_ = snapshot();
  }
  int shaded_once(int x, int y) const { return uint8_t(before_[y * FRAME_WIDTH + x] + 1); }
  std::vector<uint8_t> before_;
};

TEST_F(ShadeRectTest, RemapsEveryPixelOfThePanelExactlyOnce) {
  shade_rect(5, 140, 314, 194);
  int changed = 0;
  for (int y = 0; y < FRAME_HEIGHT; ++y)
    for (int x = 0; x < FRAME_WIDTH; ++x) {
      bool inside = x >= 5 && x <= 314 && y >= 140 && y <= 194;
      int expected = inside ? shaded_once(x, y) : before_[y * FRAME_WIDTH + x];
      ASSERT_EQ(at(back_buffer, x, y), expected) << "pixel " << x << "," << y;
      changed += at(back_buffer, x, y) != before_[y * FRAME_WIDTH + x];
    }
  // Columns 5 to 314 and rows 140 to 194 are both inclusive, which makes 310 by 55 pixels.
  EXPECT_EQ(changed, 310 * 55);

  shade_rect(5, 140, 5, 140);
  // Equal corners shade one pixel. It began as 44805 % 251 = 127, became 128 with the panel and is
  // now 129.
  EXPECT_EQ(at(back_buffer, 5, 140), uint8_t(before_[140 * FRAME_WIDTH + 5] + 2));
}

TEST_F(ShadeRectTest, ReversedCornersChangeNothing) {
  // Unlike draw_rect, shade_rect does not swap its corners; one reversed axis is enough to make it
  // do nothing.
  shade_rect(314, 140, 5, 194);
  shade_rect(5, 194, 314, 140);
  EXPECT_EQ(snapshot(), before_);
}

TEST_F(ShadeRectTest, PartOffTheFrameIsClipped) {
  // What remains after clipping is columns 0 to 2 of rows 190 to 199.
  shade_rect(-20, 190, 2, 400);
  for (int y = 0; y < FRAME_HEIGHT; ++y)
    for (int x = 0; x < FRAME_WIDTH; ++x) {
      bool inside = x <= 2 && y >= 190;
      int expected = inside ? shaded_once(x, y) : before_[y * FRAME_WIDTH + x];
      ASSERT_EQ(at(back_buffer, x, y), expected) << "pixel " << x << "," << y;
    }
}
