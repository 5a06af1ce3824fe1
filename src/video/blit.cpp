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

// Keyed rows are written in the compiler's vector form, so they are 16 (or 8, or 4) pixels
// per compare and blend at every optimisation level, not only where the optimiser finds it.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));
typedef uint8_t Pixels8 __attribute__((vector_size(8)));
typedef uint8_t Pixels4 __attribute__((vector_size(4)));
template <size_t N>
struct Pixels;
template <>
struct Pixels<16> {
  using Type = Pixels16;
};
template <>
struct Pixels<8> {
  using Type = Pixels8;
};
template <>
struct Pixels<4> {
  using Type = Pixels4;
};
template <size_t N>
using PixelVector = typename Pixels<N>::Type;

// N pixels: the source where it is not colour 255, the frame where it is.
template <size_t N>
inline void keyed_move(uint8_t* to, const uint8_t* from) {
  PixelVector<N> source, frame;
  std::memcpy(&source, from, N);
  std::memcpy(&frame, to, N);
  PixelVector<N> keep = (PixelVector<N>)(source == TRANSPARENT_COLOUR);
  frame = (frame & keep) | (source & ~keep);
  std::memcpy(to, &frame, N);
}

// A row of N to 2N pixels as two overlapping moves. Blending a pixel twice from the same
// source gives the same pixel, so the overlap does no harm.
template <size_t N>
inline void keyed_both_ends(uint8_t* to, const uint8_t* from, int columns) {
  keyed_move<N>(to, from);
  keyed_move<N>(to + columns - N, from + columns - N);
}

struct KeyedRow {
  void operator()(uint8_t* to, const uint8_t* from, CommonSize) const {
    keyed_move<COMMON_SIZE>(to, from);
  }
  void operator()(uint8_t* to, const uint8_t* from, int columns) const {
    if (columns >= 16) {
      int i = 0;
      for (; i + 16 < columns; i += 16) keyed_move<16>(to + i, from + i);
      keyed_move<16>(to + columns - 16, from + columns - 16);
    } else if (columns >= 8) {
      keyed_both_ends<8>(to, from, columns);
    } else if (columns >= 4) {
      keyed_both_ends<4>(to, from, columns);
    } else {
      for (int i = 0; i < columns; ++i)
        if (from[i] != TRANSPARENT_COLOUR) to[i] = from[i];
    }
  }
};

void keyed_other_widths(uint8_t* destination, const uint8_t* source, int columns, int rows,
                        int stride) {
  each_row(destination, source, columns, rows, stride, KeyedRow{});
}

struct CopyOpaque {
  void operator()(uint8_t* destination, const uint8_t* source, int columns, int rows,
                  int stride) const {
    by_size(destination, source, columns, rows, stride, Move16{}, opaque_other_widths);
  }
};

struct CopyKeyed {
  void operator()(uint8_t* destination, const uint8_t* source, int columns, int rows,
                  int stride) const {
    by_size(destination, source, columns, rows, stride, KeyedRow{}, keyed_other_widths);
  }
};

// The edges are worked out in int, so an image reaching past 32767 is clipped like any other
// instead of wrapping round to a negative edge. The visible part is at most 320 x 200. The copy
// is a type, so it is inlined at every optimisation level.
template <typename CopyRect>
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

template <typename CopyRect>
inline void copy_clipped_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                              int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride,
                              CopyRect copy) {
  copy(back_buffer + dst_y * FRAME_WIDTH + dst_x, pixels + std::ptrdiff_t(src_y0) * stride + src_x0,
       src_x1 - src_x0 + 1, src_y1 - src_y0 + 1, stride);
}

}  // namespace

void blit_image_clipped(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, CopyOpaque{});
}

void blit_image_keyed(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, CopyKeyed{});
}

void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, CopyOpaque{});
}

void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride) {
  copy_clipped_rows(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride, CopyKeyed{});
}
