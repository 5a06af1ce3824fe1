/*
 * Draws a short text in a small box near the top left of the picture, with letters of its own.
 * show sets the text and its end time; the caller passes the clock in and asks ended when the
 * picture must be redrawn without the note. draw does not look at the time, so the caller decides
 * whether the note is due.
 */
#include "host/overlays/host_note.h"

#include "platform/platform.h"

namespace {

constexpr int64_t NOTE_MS = 2000;
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int ADVANCE = GLYPH_WIDTH + 1;
constexpr int MARGIN = 4;
constexpr int PADDING = 3;

// The letters the host's notes use, five bits a row (the high bit on the left).
struct Glyph {
  char letter;
  uint8_t rows[GLYPH_HEIGHT];
};
// A note with a letter not listed here shows a gap in its place, so new wording may need new rows.
constexpr Glyph GLYPHS[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
};

const Glyph* glyph_for(char letter) {
  for (const Glyph& glyph : GLYPHS) {
    if (glyph.letter == letter) return &glyph;
  }
  return nullptr;  // a blank
}

// The sum of the three parts of a colour, 0 to 189 with 6-bit values.
int brightness(const uint8_t* dac, int colour) {
  return dac[3 * colour] + dac[3 * colour + 1] + dac[3 * colour + 2];
}

// Cuts off at the right and bottom edges only; x and y must not be negative.
void fill(uint8_t* picture, int x, int y, int width, int height, uint8_t colour) {
  for (int row = y; row < y + height && row < DISPLAY_HEIGHT; ++row) {
    for (int column = x; column < x + width && column < DISPLAY_WIDTH; ++column) {
      picture[row * DISPLAY_WIDTH + column] = colour;
    }
  }
}

}  // namespace

void HostNote::show(const std::string& text, int64_t now_ms) {
  text_ = text;
  until_ms_ = now_ms + NOTE_MS;
}

bool HostNote::ended(int64_t now_ms) {
  // Shown at 1000, a note is visible up to 2999; the first call from 3000 on clears the text and
  // returns true, and later ones return false.
  if (text_.empty() || now_ms < until_ms_) return false;
  text_.clear();
  return true;
}

// The end is one past the last row: 4 to 17, which is 13 rows.
RowSpan HostNote::rows_covered() { return RowSpan{MARGIN, MARGIN + GLYPH_HEIGHT + 2 * PADDING}; }

void HostNote::draw(uint8_t* picture, const uint8_t* dac) const {
  uint8_t dark = 0, bright = 0;
  for (int colour = 1; colour < 256; ++colour) {
    // Only a strictly darker or brighter colour replaces the one found, so the lowest index wins
    // among equals.
    if (brightness(dac, colour) < brightness(dac, dark)) dark = uint8_t(colour);
    if (brightness(dac, colour) > brightness(dac, bright)) bright = uint8_t(colour);
  }
  // The last letter needs no gap after it, hence the - 1: "SAVED" gives 5 * 6 - 1 + 6 = 35 pixels.
  int width = int(text_.size()) * ADVANCE - 1 + 2 * PADDING;
  RowSpan rows = rows_covered();
  fill(picture, MARGIN, rows.first, width, rows.end - rows.first, dark);
  for (size_t i = 0; i < text_.size(); ++i) {
    const Glyph* glyph = glyph_for(text_[i]);
    if (!glyph) continue;
    int left = MARGIN + PADDING + int(i) * ADVANCE;
    for (int row = 0; row < GLYPH_HEIGHT; ++row) {
      for (int column = 0; column < GLYPH_WIDTH; ++column) {
        // 0x10 is the leftmost of the five bits, so a row of 0x11 lights the first and last
        // columns.
        if (glyph->rows[row] & (0x10 >> column)) {
          fill(picture, left + column, MARGIN + PADDING + row, 1, 1, bright);
        }
      }
    }
  }
}
