// Pixels, lines, rectangle outlines and darkened rectangles in back_buffer. Pixels outside the
// frame are ignored, so nothing is ever written outside back_buffer.
#pragma once
#include <cstdint>

uint8_t get_pixel(int16_t x, int16_t y);
void put_pixel(int16_t x, int16_t y, int colour);
void draw_hline(int16_t x1, int16_t x2, int16_t y, int colour);
void draw_vline(int16_t x, int16_t y1, int16_t y2, int colour);
void draw_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour);
void shade_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
