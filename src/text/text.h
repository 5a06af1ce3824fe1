// Text drawing: Latin bytes as 8 x 16 glyphs, two-byte Johab syllables as 16 x 16 glyphs,
// always 8 pixels of width per byte, with a drop shadow and a colour gradient. Text from data
// files is drawn literally; formats are fixed strings of the program.
#pragma once
#include <cstdint>

// Pixels of width per byte of text, Latin or Johab.
constexpr int TEXT_BYTE_WIDTH = 8;

extern uint8_t text_colour;
extern uint8_t text_gradient;
extern uint8_t shadow_colour;
extern uint8_t text_shadow;

void draw_bitmap_flat(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                      uint8_t colour);
void draw_bitmap_grad(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                      uint8_t colour);
void draw_glyph(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height);
// One Johab syllable at (x, y), composed from the font's pieces.
void draw_hangul(int16_t x, int16_t y, uint8_t lead, uint8_t trail);
void text_draw(int16_t x, int16_t y, const uint8_t* text);
// Formats into a 256-byte buffer, cutting the result to 255 bytes, then text_draw.
void text_printf(int16_t x, int16_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ascii_draw(int16_t x, int16_t y, const uint8_t* text);
void ascii_printf(int16_t x, int16_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
