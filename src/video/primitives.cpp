// Pixels, lines, outlines and darkened rectangles in back_buffer; anything off the frame is
// dropped, so no write ever leaves the frame.
#include "video/primitives.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "video/frames.h"
#include "video/palette.h"

namespace {

bool in_frame(int x, int y) { return x >= 0 && x < FRAME_WIDTH && y >= 0 && y < FRAME_HEIGHT; }

uint8_t* pixel_at(int x, int y) { return back_buffer + y * FRAME_WIDTH + x; }

// Eight pixels through the table, the look-ups written out when compiling, so no optimisation
// level leaves them a loop.
template <size_t... K>
inline uint64_t shade_eight(uint64_t pixels, std::index_sequence<K...>) {
  return ((uint64_t(shade_table[(pixels >> (8 * K)) & 0xFF]) << (8 * K)) | ...);
}

// The part of the inclusive span [low, high] that lies in [0, limit); empty when first > last.
struct Span {
  int first;
  int last;
};

Span clip_span(int low, int high, int limit) {
  return {std::max(low, 0), std::min(high, limit - 1)};
}

}  // namespace

uint8_t get_pixel(int16_t x, int16_t y) { return in_frame(x, y) ? *pixel_at(x, y) : 0; }

void put_pixel(int16_t x, int16_t y, int colour) {
  if (in_frame(x, y)) *pixel_at(x, y) = uint8_t(colour);
}

void draw_hline(int16_t x1, int16_t x2, int16_t y, int colour) {
  if (y < 0 || y >= FRAME_HEIGHT) return;
  Span columns = clip_span(std::min(x1, x2), std::max(x1, x2), FRAME_WIDTH);
  if (columns.first > columns.last) return;
  std::memset(pixel_at(columns.first, y), uint8_t(colour),
              size_t(columns.last - columns.first + 1));
}

void draw_vline(int16_t x, int16_t y1, int16_t y2, int colour) {
  if (x < 0 || x >= FRAME_WIDTH) return;
  Span rows = clip_span(std::min(y1, y2), std::max(y1, y2), FRAME_HEIGHT);
  for (int y = rows.first; y <= rows.last; ++y) *pixel_at(x, y) = uint8_t(colour);
}

void draw_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour) {
  draw_hline(x1, x2, y1, colour);
  draw_hline(x1, x2, y2, colour);
  draw_vline(x1, y1, y2, colour);
  draw_vline(x2, y1, y2, colour);
}

// The corners are not reordered: a rectangle given right-to-left or bottom-to-top is empty.
void shade_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Span columns = clip_span(x1, x2, FRAME_WIDTH);
  Span rows = clip_span(y1, y2, FRAME_HEIGHT);
  for (int y = rows.first; y <= rows.last; ++y) {
    uint8_t* row = pixel_at(0, y);
    int x = columns.first;
    // Eight pixels at a time: one load and one store for eight table look-ups.
    for (; x + 8 <= columns.last + 1; x += 8) {
      uint64_t pixels;
      std::memcpy(&pixels, row + x, sizeof pixels);
      uint64_t shaded = shade_eight(pixels, std::make_index_sequence<8>{});
      std::memcpy(row + x, &shaded, sizeof shaded);
    }
    for (; x <= columns.last; ++x) row[x] = shade_table[row[x]];
  }
}
