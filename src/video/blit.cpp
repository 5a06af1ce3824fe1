// Drawing Images into back_buffer, clipped once per image, then copied row by row.
#include "video/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "video/frames.h"

namespace {

// With the common size known when compiling, a row is one 16-byte move (or one
// compare-and-blend) and a tile's rows unroll.
constexpr int COMMON_SIZE = COMMON_IMAGE_SIZE;
using CommonSize = std::integral_constant<int, COMMON_SIZE>;

// The row length and count go on as given, so a constant one stays constant.
template <typename Columns, typename Rows, typename CopyRow>
void each_row(uint8_t* destination, const uint8_t* source, Columns columns, Rows rows, int stride,
              CopyRow copy_row) {
  for (int row = 0; row < int(rows); ++row, source += stride, destination += FRAME_WIDTH)
    copy_row(destination, source, columns);
}

// A whole tile, a 16-wide image, or any other size; the row copy is chosen once per image.
template <typename CopyRow, typename OtherWidths>
void by_size(uint8_t* destination, const uint8_t* source, int columns, int rows, int stride,
             CopyRow copy_row, OtherWidths other_widths) {
  if (columns <= 0) return;
  if (columns == COMMON_SIZE && rows == COMMON_SIZE)
    each_row(destination, source, CommonSize{}, CommonSize{}, stride, copy_row);
  else if (columns == COMMON_SIZE)
    each_row(destination, source, CommonSize{}, rows, stride, copy_row);
  else
    other_widths(destination, source, columns, rows, stride);
}

struct Move16 {
  void operator()(uint8_t* to, const uint8_t* from, CommonSize) const {
    std::memcpy(to, from, COMMON_SIZE);
  }
};

// Two overlapping fixed-size moves copy any row of N to 2N bytes without a call. Source and
// frame never overlap, so the order of the moves does not matter.
template <size_t N>
struct BothEnds {
  void operator()(uint8_t* to, const uint8_t* from, int columns) const {
    std::memcpy(to, from, N);
    std::memcpy(to + columns - N, from + columns - N, N);
  }
};

struct Bytes {
  void operator()(uint8_t* to, const uint8_t* from, int columns) const {
    for (int i = 0; i < columns; ++i) to[i] = from[i];
  }
};

struct Block {
  void operator()(uint8_t* to, const uint8_t* from, int columns) const {
    std::memcpy(to, from, size_t(columns));
  }
};

// Rows cut by the frame's edges, and images of other widths.
void opaque_other_widths(uint8_t* destination, const uint8_t* source, int columns, int rows,
                         int stride) {
  if (columns > 32)
    each_row(destination, source, columns, rows, stride, Block{});
  else if (columns >= 16)
    each_row(destination, source, columns, rows, stride, BothEnds<16>{});
  else if (columns >= 8)
    each_row(destination, source, columns, rows, stride, BothEnds<8>{});
  else if (columns >= 4)
    each_row(destination, source, columns, rows, stride, BothEnds<4>{});
  else
    each_row(destination, source, columns, rows, stride, Bytes{});
}

struct KeyedRow {
  template <typename Columns>
  void operator()(uint8_t* to, const uint8_t* from, Columns columns) const {
    // Writing a keyed pixel's own frame value back lets the loop vectorise.
    for (int i = 0; i < int(columns); ++i) to[i] = from[i] != TRANSPARENT_COLOUR ? from[i] : to[i];
  }
};

void keyed_other_widths(uint8_t* destination, const uint8_t* source, int columns, int rows,
                        int stride) {
  each_row(destination, source, columns, rows, stride, KeyedRow{});
}

void copy_opaque(uint8_t* destination, const uint8_t* source, int columns, int rows, int stride) {
  by_size(destination, source, columns, rows, stride, Move16{}, opaque_other_widths);
}

void copy_keyed(uint8_t* destination, const uint8_t* source, int columns, int rows, int stride) {
  by_size(destination, source, columns, rows, stride, KeyedRow{}, keyed_other_widths);
}

using CopyRect = void (*)(uint8_t*, const uint8_t*, int, int, int);

// The edges are worked out in int, so an image reaching past 32767 is clipped like any other
// instead of wrapping round to a negative edge. The visible part is at most 320 x 200.
inline void clip_and_copy(int16_t x, int16_t y, const Image* image, CopyRect copy) {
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
  copy(back_buffer + top * FRAME_WIDTH + left, first, right - left + 1, bottom - top + 1, width);
}

inline void copy_clipped_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                              int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride,
                              CopyRect copy) {
  copy(back_buffer + dst_y * FRAME_WIDTH + dst_x, pixels + std::ptrdiff_t(src_y0) * stride + src_x0,
       src_x1 - src_x0 + 1, src_y1 - src_y0 + 1, stride);
}

}  // namespace

void blit_image_clipped(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, copy_opaque);
}

void blit_image_keyed(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, copy_keyed);
}

void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, copy_opaque);
}

void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, copy_keyed);
}
