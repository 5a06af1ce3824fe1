/*
 * Supplies the drawing steps that the host's screens are built from: choosing colours, darkening,
 * boxes, text and small pictures. Text arrives as UTF-8 and is turned into Johab first, because
 * there one byte is exactly one 8-pixel cell, so widths, cuts and pen positions can all be counted
 * in bytes. Nothing is kept between calls; the caller passes the picture and palette each time and
 * sets the layering by the order of its calls. Pixels are clipped in put, except for the
 * darkening, which covers the whole display.
 */
#include "host/overlays/overlay_drawing.h"

#include <cstdlib>

#include "platform/platform.h"
#include "text/fonts.h"
#include "text/johab_utf8.h"
#include "video/palette.h"

namespace {

int brightness(const uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2]; }

void put(uint8_t* picture, int x, int y, uint8_t colour) {
  if (x >= 0 && x < DISPLAY_WIDTH && y >= 0 && y < DISPLAY_HEIGHT) {
    picture[y * DISPLAY_WIDTH + x] = colour;
  }
}

// A glyph's rows, bytes_per_row bytes each, most significant bit on the left.
void draw_bits(uint8_t* picture, int x, int y, const uint8_t* rows, int bytes_per_row,
               uint8_t colour) {
  for (int row = 0; row < OVERLAY_GLYPH_HEIGHT; ++row) {
    for (int column = 0; column < 8 * bytes_per_row; ++column) {
      if (rows[row * bytes_per_row + column / 8] & (0x80 >> (column % 8))) {
        put(picture, x + column, y + row, colour);
      }
    }
  }
}

void draw_game_bytes(uint8_t* picture, int x, int y, const std::string& bytes, uint8_t colour) {
  for (size_t i = 0; i < bytes.size();) {
    uint8_t lead = uint8_t(bytes[i]);
    // The pen follows the byte index, so a syllable's two bytes move it 16 pixels: "A", a syllable
    // and "B" start at x, x + 8 and x + 24.
    int pen = x + int(i) * OVERLAY_GLYPH_WIDTH;
    // A high byte is taken as a syllable's lead only when another byte follows it; a last one
    // standing alone is drawn from the Latin font.
    if (lead >= 0x80 && i + 1 < bytes.size()) {
      uint8_t glyph[HANGUL_GLYPH_BYTES];
      compose_hangul(lead, uint8_t(bytes[i + 1]), glyph);
      draw_bits(picture, pen, y, glyph, 2, colour);
      i += 2;
    } else {
      draw_bits(picture, pen, y, latin_font + 16 * lead, 1, colour);
      ++i;
    }
  }
}

// The first bytes of Johab text that fit in width bytes, never half a syllable.
size_t fitting_bytes(const std::string& johab, size_t width) {
  size_t end = 0;
  while (end < johab.size()) {
    // A syllable counts as two or not at all: three syllables in a width of 5 give 4 bytes.
    size_t next = end + (uint8_t(johab[end]) >= 0x80 ? 2 : 1);
    if (next > width) break;
    end = next;
  }
  return end;
}

}  // namespace

OverlayColours overlay_colours(const uint8_t* dac) {
  OverlayColours colours{0, 0, 0};
  for (int colour = 1; colour < 256; ++colour) {
    if (brightness(dac + 3 * colour) < brightness(dac + 3 * colours.dark))
      colours.dark = uint8_t(colour);
    if (brightness(dac + 3 * colour) > brightness(dac + 3 * colours.bright))
      colours.bright = uint8_t(colour);
  }
  // The middle colour is the one closest in brightness to the mean of the two extremes, so it
  // needs a second pass once both are final. With extremes of 0 and 189 the target is 94; the
  // lowest index wins a tie.
  int half = (brightness(dac + 3 * colours.dark) + brightness(dac + 3 * colours.bright)) / 2;
  int best = 1 << 30;
  for (int colour = 0; colour < 256; ++colour) {
    int distance = std::abs(brightness(dac + 3 * colour) - half);
    if (distance < best) {
      best = distance;
      colours.middle = uint8_t(colour);
    }
  }
  return colours;
}

void darken_picture(uint8_t* picture, const OverlayColours&) {
  // The second lookup takes the first one's result as its index, so each pixel is shaded twice.
  for (int i = 0; i < DISPLAY_BYTES; ++i) picture[i] = shade_table[shade_table[picture[i]]];
}

void fill_box(uint8_t* picture, int x, int y, int width, int height, uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) put(picture, column, row, colour);
  }
}

void draw_text(uint8_t* picture, int x, int y, const std::string& utf8, uint8_t colour,
               uint8_t shadow, int max_bytes) {
  std::string johab = utf8_to_johab(utf8);
  // The limit applies to the Johab bytes, not the UTF-8 ones, and the cut comes before both passes
  // so that shadow and text end at the same character.
  johab.resize(fitting_bytes(johab, size_t(max_bytes)));
  // The shadow goes first, one pixel right and down, so the text covers it where they meet.
  draw_game_bytes(picture, x + 1, y + 1, johab, shadow);
  draw_game_bytes(picture, x, y, johab, colour);
}

std::vector<std::string> wrap_text(const std::string& utf8, int width) {
  std::vector<std::string> rows;
  std::string johab = utf8_to_johab(utf8);
  do {
    size_t take = fitting_bytes(johab, size_t(width));
    // A row breaks after its last blank when the text goes on.
    if (take == 0) take = 1;
    // With "hello world" and a width of 8, the cut falls before "r"; the last blank is at 5, so
    // the row takes 6 bytes and "world" starts the next. A word longer than the row has no blank
    // to go back to and is cut at the width.
    if (take < johab.size() && johab[take] != ' ') {
      size_t blank = johab.rfind(' ', take - 1);
      if (blank != std::string::npos && blank > 0) take = blank + 1;
    }
    rows.push_back(johab_to_utf8(reinterpret_cast<const uint8_t*>(johab.data()), take));
    johab.erase(0, take);
  } while (!johab.empty());
  return rows;
}

void draw_small_picture(uint8_t* picture, int x, int y, int width, int height,
                        const std::vector<uint8_t>& pixels,
                        const std::vector<uint8_t>& pixel_palette, const uint8_t* dac) {
  if (pixels.size() != size_t(width * height) || pixel_palette.size() != size_t(DAC_BYTES)) {
    return;
  }
  // The match is worked out once for each of the 256 colours rather than for each pixel. It takes
  // the smallest sum of squared differences: (10, 20, 30) against (12, 20, 27) gives 4 + 0 + 9 =
  // 13.
  uint8_t nearest[256];
  for (int from = 0; from < 256; ++from) {
    const uint8_t* want = pixel_palette.data() + 3 * from;
    int best = 1 << 30;
    for (int to = 0; to < 256; ++to) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += (want[k] - dac[3 * to + k]) * (want[k] - dac[3 * to + k]);
      if (d < best) {
        best = d;
        nearest[from] = uint8_t(to);
      }
    }
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      put(picture, x + column, y + row, nearest[pixels[size_t(row * width + column)]]);
    }
  }
}
