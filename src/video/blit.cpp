// Drawing Images into back_buffer, clipped once per image, then copied row by row.
#include "video/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "video/frames.h"

namespace {

using RowCopy = void (*)(int16_t, int16_t, const uint8_t*, int16_t, int16_t, int16_t, int16_t,
                         uint16_t);

// The edges are worked out in int, so an image reaching past 32767 is clipped like any other
// instead of wrapping round to a negative edge. The visible part is at most 320 x 200, so the
// row copy gets a start pointer already moved to its first pixel and small source bounds.
void clip_and_copy(int16_t x, int16_t y, const Image* image, RowCopy copy) {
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
  copy(int16_t(left), int16_t(top), first, 0, 0, int16_t(right - left), int16_t(bottom - top),
       uint16_t(width));
}

// Walks the rows of the source rectangle beside the matching rows of back_buffer.
template <typename CopyRow>
void for_each_row(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                  int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride,
                  CopyRow copy_row) {
  int columns = src_x1 - src_x0 + 1;
  int rows = src_y1 - src_y0 + 1;
  if (columns <= 0) return;
  const uint8_t* source = pixels + std::ptrdiff_t(src_y0) * stride + src_x0;
  uint8_t* destination = back_buffer + dst_y * FRAME_WIDTH + dst_x;
  for (int row = 0; row < rows; ++row) {
    copy_row(destination, source, columns);
    source += stride;
    destination += FRAME_WIDTH;
  }
}

}  // namespace

void blit_image(int16_t x, int16_t y, const Image* image) { clip_and_copy(x, y, image, blit_rows); }

void blit_image_keyed(int16_t x, int16_t y, const Image* image) {
  clip_and_copy(x, y, image, blit_rows_keyed);
}

void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride) {
  for_each_row(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride,
               [](uint8_t* to, const uint8_t* from, int columns) {
                 std::memcpy(to, from, size_t(columns));
               });
}

void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride) {
  for_each_row(dst_x, dst_y, pixels, src_x0, src_y0, src_x1, src_y1, stride,
               [](uint8_t* to, const uint8_t* from, int columns) {
                 // Writing a keyed pixel's own frame value back lets the loop vectorise.
                 for (int i = 0; i < columns; ++i)
                   to[i] = from[i] != TRANSPARENT_COLOUR ? from[i] : to[i];
               });
}
