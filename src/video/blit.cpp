// Drawing Images into back_buffer, clipped once per image, then copied row by row.
#include "video/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "video/frames.h"

namespace {

// Tiles and most characters are 16 pixels wide: with the width known when compiling, a row
// is one 16-byte move (or one compare-and-blend) instead of a call or a counted loop.
constexpr int COMMON_WIDTH = 16;
using CommonWidth = std::integral_constant<int, COMMON_WIDTH>;

// Rows of the source rectangle beside the matching rows of back_buffer.
template <typename CopyRow>
void copy_rect(uint8_t* destination, const uint8_t* source, int columns, int rows, int stride,
               CopyRow copy_row) {
  if (columns <= 0) return;
  if (columns == COMMON_WIDTH) {
    for (int row = 0; row < rows; ++row, source += stride, destination += FRAME_WIDTH)
      copy_row(destination, source, CommonWidth{});
  } else {
    for (int row = 0; row < rows; ++row, source += stride, destination += FRAME_WIDTH)
      copy_row(destination, source, columns);
  }
}

// A clipped tile's row is shorter than 16 bytes: two overlapping fixed-size moves copy it
// without a call. Source and frame never overlap, so the order of the moves does not matter.
template <size_t N>
void copy_both_ends(uint8_t* to, const uint8_t* from, size_t count) {
  std::memcpy(to, from, N);
  std::memcpy(to + count - N, from + count - N, N);
}

void copy_row_bytes(uint8_t* to, const uint8_t* from, size_t count) {
  if (count >= 16 && count <= 32)
    copy_both_ends<16>(to, from, count);
  else if (count >= 8 && count < 16)
    copy_both_ends<8>(to, from, count);
  else if (count >= 4 && count < 8)
    copy_both_ends<4>(to, from, count);
  else if (count < 4)
    for (size_t i = 0; i < count; ++i) to[i] = from[i];
  else
    std::memcpy(to, from, count);
}

struct OpaqueRow {
  void operator()(uint8_t* to, const uint8_t* from, CommonWidth) const {
    std::memcpy(to, from, COMMON_WIDTH);
  }
  void operator()(uint8_t* to, const uint8_t* from, int columns) const {
    copy_row_bytes(to, from, size_t(columns));
  }
};

struct KeyedRow {
  template <typename Columns>
  void operator()(uint8_t* to, const uint8_t* from, Columns columns) const {
    // Writing a keyed pixel's own frame value back lets the loop vectorise.
    for (int i = 0; i < int(columns); ++i)
      to[i] = from[i] != TRANSPARENT_COLOUR ? from[i] : to[i];
  }
};

// The edges are worked out in int, so an image reaching past 32767 is clipped like any other
// instead of wrapping round to a negative edge. The visible part is at most 320 x 200.
template <typename CopyRow>
void clip_and_copy(int16_t x, int16_t y, const Image* image, CopyRow copy_row) {
  if (!image) return;
  int width = image_width(image);
  int height = image_height(image);
  int right = x + width - 1;
  int bottom = y + height - 1;
  if (x >= FRAME_WIDTH || y >= FRAME_HEIGHT || right < 0 || bottom < 0) return;
  int left = std::max<int>(x, 0);
  int top = std::max<int>(y, 0);
  right = std::min(right, FRAME_WIDTH - 1);
  bottom = std::min(bottom, FRAME_HEIGHT - 1);
  const uint8_t* first =
      image_pixels(image) + std::ptrdiff_t(top - y) * width + std::ptrdiff_t(left - x);
  copy_rect(back_buffer + top * FRAME_WIDTH + left, first, right - left + 1, bottom - top + 1,
            width, copy_row);
}

template <typename CopyRow>
void copy_clipped_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                       int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride,
                       CopyRow copy_row) {
  copy_rect(back_buffer + dst_y * FRAME_WIDTH + dst_x,
            pixels + std::ptrdiff_t(src_y0) * stride + src_x0, src_x1 - src_x0 + 1,
            src_y1 - src_y0 + 1, stride, copy_row);
}

}  // namespace

void blit_image(int16_t x, int16_t y, const Image* image) { clip_and_copy(x, y, image, OpaqueRow{}); }

void blit_image_keyed(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, KeyedRow{});
}

void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, OpaqueRow{});
}

void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, KeyedRow{});
}
