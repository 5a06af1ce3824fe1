// Drawing Images into back_buffer, clipped to the frame: opaque, or keyed on colour 255.
#pragma once
#include <cstdint>
#include "video/image.h"

// A null image draws nothing.
void blit_image(int16_t x, int16_t y, const Image* image);
void blit_image_keyed(int16_t x, int16_t y, const Image* image);
// Unclipped row copies of an already clipped rectangle, inclusive bounds.
void blit_rows(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0, int16_t src_y0,
               int16_t src_x1, int16_t src_y1, uint16_t stride);
void blit_rows_keyed(int16_t dst_x, int16_t dst_y, const uint8_t* pixels, int16_t src_x0,
                     int16_t src_y0, int16_t src_x1, int16_t src_y1, uint16_t stride);
