// Drawing Images into back_buffer, clipped to the frame: opaque, or keyed on colour 255.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>

#include "video/frames.h"
#include "video/image.h"

// Map tiles and most characters are 16 pixels wide, tiles 16 high.
constexpr int COMMON_IMAGE_SIZE = 16;

// A null image draws nothing.
void blit_image_clipped(int16_t x, int16_t y, const Image* image);
void blit_image_keyed(int16_t x, int16_t y, const Image* image);
// Unclipped row copies of an already clipped rectangle, inclusive bounds.
void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride);
void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride);

// A whole tile's rows as 16 fixed moves, written out when compiling, so no optimisation level
// leaves them a loop.
template <size_t... ROW>
inline void copy_tile_rows(uint8_t* to, const uint8_t* from, std::index_sequence<ROW...>) {
  (std::memcpy(to + ROW * FRAME_WIDTH, from + ROW * COMMON_IMAGE_SIZE, COMMON_IMAGE_SIZE), ...);
}

// Nearly every map cell is a 16 x 16 tile wholly inside the frame: that one is copied right
// here, with nothing to clip and no call; any other image goes through the clipping.
inline void blit_image(int16_t x, int16_t y, const Image* image) {
  bool whole_tile = image && image_width(image) == COMMON_IMAGE_SIZE &&
                    image_height(image) == COMMON_IMAGE_SIZE && x >= 0 && y >= 0 &&
                    x <= FRAME_WIDTH - COMMON_IMAGE_SIZE && y <= FRAME_HEIGHT - COMMON_IMAGE_SIZE;
  if (!whole_tile) return blit_image_clipped(x, y, image);
  copy_tile_rows(back_buffer + y * FRAME_WIDTH + x, image_pixels(image),
                 std::make_index_sequence<COMMON_IMAGE_SIZE>{});
}
