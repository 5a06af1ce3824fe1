// Text in back_buffer: every glyph is a 1-bit bitmap, over a two-step shadow and with a colour
// that rises one index per row. Glyphs wholly inside the frame are written straight into it;
// the others go pixel by pixel through put_pixel, which drops what lies off the frame.
#include "text/text.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "text/fonts.h"
#include "video/frames.h"
#include "video/primitives.h"

uint8_t text_colour = 112;
uint8_t text_gradient = 1;
uint8_t shadow_colour = 0;
uint8_t text_shadow = 1;

namespace {

constexpr int LATIN_WIDTH = TEXT_BYTE_WIDTH;
constexpr int GLYPH_HEIGHT = 16;
constexpr int LATIN_GLYPH_BYTES = 16;
constexpr int HANGUL_ADVANCE = 16;

constexpr int BITS_PER_BYTE = 8;
constexpr int TEXT_BUFFER_BYTES = 256;

// For each byte of a bitmap, the eight pixels it sets as bytes of 0xFF, its first bit (0x80)
// the first pixel, in memory order.
constexpr std::array<uint64_t, 256> make_pixel_masks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int k = 0; k < BITS_PER_BYTE; ++k)
      if (bits & (0x80 >> k)) masks[bits] |= uint64_t(0xFF) << (8 * k);
  return masks;
}
constexpr std::array<uint64_t, 256> PIXEL_MASKS = make_pixel_masks();

// One byte of a bitmap over eight pixels: a blend, with no branch on the bits.
inline void blend_byte(uint8_t* out, uint8_t bits, uint64_t colours) {
  uint64_t mask = PIXEL_MASKS[bits];
  uint64_t pixels;
  std::memcpy(&pixels, out, sizeof pixels);
  pixels = (pixels & ~mask) | (colours & mask);
  std::memcpy(out, &pixels, sizeof pixels);
}

// Whole bytes per row and wholly inside the frame: no bounds test per pixel, and each byte of
// the bitmap one blend of eight pixels. The row's bytes are a count known when compiling for
// the fonts' 8 and 16 pixels, so every optimisation level writes them out alike.
template <bool RISING, typename BytesPerRow>
void draw_byte_rows(int16_t x, int16_t y, const uint8_t* bitmap, BytesPerRow bytes_per_row,
                    int16_t height, uint8_t colour) {
  uint8_t* row = back_buffer + y * FRAME_WIDTH + x;
  for (int16_t r = 0; r < height; ++r, row += FRAME_WIDTH, bitmap += int(bytes_per_row)) {
    uint64_t colours = uint64_t(colour) * 0x0101010101010101u;
    for (int b = 0; b < int(bytes_per_row); ++b)
      blend_byte(row + b * BITS_PER_BYTE, bitmap[b], colours);
    if constexpr (RISING) ++colour;
  }
}

template <bool RISING>
void draw_byte_rows(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                    uint8_t colour) {
  int bytes_per_row = width / BITS_PER_BYTE;
  if (bytes_per_row == 1)
    draw_byte_rows<RISING>(x, y, bitmap, std::integral_constant<int, 1>{}, height, colour);
  else if (bytes_per_row == 2)
    draw_byte_rows<RISING>(x, y, bitmap, std::integral_constant<int, 2>{}, height, colour);
  else
    draw_byte_rows<RISING>(x, y, bitmap, bytes_per_row, height, colour);
}

// The bit cursor runs on across row ends: rows are not padded to whole bytes.
void draw_bitmap(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                 uint8_t colour, bool rising) {
  bool inside = x >= 0 && y >= 0 && x + width <= FRAME_WIDTH && y + height <= FRAME_HEIGHT;
  if (inside && width % BITS_PER_BYTE == 0) {
    if (rising)
      draw_byte_rows<true>(x, y, bitmap, width, height, colour);
    else
      draw_byte_rows<false>(x, y, bitmap, width, height, colour);
    return;
  }
  uint8_t mask = 0x80;
  for (int16_t r = 0; r < height; ++r) {
    for (int16_t k = 0; k < width; ++k) {
      if (*bitmap & mask) put_pixel(int16_t(x + k), int16_t(y + r), colour);
      mask >>= 1;
      if (!mask) {
        mask = 0x80;
        ++bitmap;
      }
    }
    if (rising) ++colour;
  }
}

void draw_latin(int16_t x, int16_t y, uint8_t character) {
  draw_glyph(x, y, latin_font + character * LATIN_GLYPH_BYTES, LATIN_WIDTH, GLYPH_HEIGHT);
}

// vsnprintf cuts what does not fit to the buffer's 255 bytes and the terminating zero.
void format_and_draw(int16_t x, int16_t y, const char* format, va_list args,
                     void (*draw)(int16_t, int16_t, const uint8_t*)) {
  char buffer[TEXT_BUFFER_BYTES];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  draw(x, y, reinterpret_cast<const uint8_t*>(buffer));
}

}  // namespace

void draw_bitmap_flat(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                      uint8_t colour) {
  draw_bitmap(x, y, bitmap, width, height, colour, false);
}

void draw_bitmap_grad(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height,
                      uint8_t colour) {
  draw_bitmap(x, y, bitmap, width, height, colour, text_gradient != 0);
}

void draw_glyph(int16_t x, int16_t y, const uint8_t* bitmap, int16_t width, int16_t height) {
  if (text_shadow) {
    draw_bitmap_flat(int16_t(x + 1), int16_t(y + 1), bitmap, width, height, shadow_colour);
    draw_bitmap_flat(int16_t(x + 2), int16_t(y + 2), bitmap, width, height, shadow_colour);
  }
  draw_bitmap_grad(x, y, bitmap, width, height, text_colour);
}

void draw_hangul(int16_t x, int16_t y, uint8_t lead, uint8_t trail) {
  uint8_t glyph[HANGUL_GLYPH_BYTES];
  compose_hangul(lead, trail, glyph);
  draw_glyph(x, y, glyph, HANGUL_GLYPH_SIZE, HANGUL_GLYPH_SIZE);
}

void text_draw(int16_t x, int16_t y, const uint8_t* text) {
  size_t length = std::strlen(reinterpret_cast<const char*>(text));
  int16_t pen = x;
  size_t i = 0;
  while (i < length) {
    uint8_t byte = text[i];
    if (byte >= 0x80) {
      // A lead byte at the very end pairs with the terminating zero.
      draw_hangul(pen, y, byte, text[i + 1]);
      pen = int16_t(pen + HANGUL_ADVANCE);
      i += 2;
    } else {
      draw_latin(pen, y, byte);
      pen = int16_t(pen + LATIN_WIDTH);
      i += 1;
    }
  }
}

void ascii_draw(int16_t x, int16_t y, const uint8_t* text) {
  int16_t pen = x;
  for (; *text; ++text, pen = int16_t(pen + LATIN_WIDTH)) draw_latin(pen, y, *text);
}

void text_printf(int16_t x, int16_t y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_and_draw(x, y, format, args, text_draw);
  va_end(args);
}

void ascii_printf(int16_t x, int16_t y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_and_draw(x, y, format, args, ascii_draw);
  va_end(args);
}
