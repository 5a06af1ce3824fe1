/*
 * Draws a layer of text over a picture and keeps the switches that control it. The setters only
 * store their value in this file's variables and move the revision; pixels change only when
 * draw_maker_view is called with a picture and its palette. That call picks two inks from the
 * palette, draws the attribute codes if they are wanted, then lays the state text from the top and
 * the build error against the bottom edge. Every pixel goes through put, which drops those outside
 * the display.
 */
#include "host/overlays/maker_view.h"

#include <vector>

#include "host/picture/display_picture.h"
#include "platform/platform.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "text/fonts.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;
constexpr int COLUMNS = DISPLAY_WIDTH / GLYPH_WIDTH;
constexpr int MOST_ERROR_LINES = 5;
constexpr size_t MOST_FLAGS_SHOWN = 16;

bool shown = false;
bool codes_shown = false;
std::string build_error;
unsigned revision = 0;

int brightness(const uint8_t* dac, int colour) {
  return dac[3 * colour] + dac[3 * colour + 1] + dac[3 * colour + 2];
}

struct Inks {
  uint8_t dark = 0;
  uint8_t bright = 0;
};

// Both inks start at colour 0 and move only to a strictly darker or brighter colour, so the lowest
// index wins a tie.
Inks inks_of(const uint8_t* dac) {
  Inks inks;
  for (int colour = 1; colour < 256; ++colour) {
    if (brightness(dac, colour) < brightness(dac, inks.dark)) inks.dark = uint8_t(colour);
    if (brightness(dac, colour) > brightness(dac, inks.bright)) inks.bright = uint8_t(colour);
  }
  return inks;
}

void put(uint8_t* picture, int x, int y, uint8_t colour) {
  // draw_codes relies on this clipping: cells at the edges are partly, or wholly, outside the
  // picture.
  if (x >= 0 && y >= 0 && x < DISPLAY_WIDTH && y < DISPLAY_HEIGHT)
    picture[y * DISPLAY_WIDTH + x] = colour;
}

// One character of the game's Latin font, on its dark box.
void draw_char(uint8_t* picture, int x, int y, unsigned char c, const Inks& inks) {
  const uint8_t* glyph = latin_font + c * GLYPH_HEIGHT;
  for (int row = 0; row < GLYPH_HEIGHT; ++row) {
    for (int column = 0; column < GLYPH_WIDTH; ++column) {
      // The top bit is the leftmost pixel: a row of 0x81 inks columns 0 and 7 and paints the six
      // between them dark.
      const bool ink = glyph[row] & (0x80 >> column);
      put(picture, x + column, y + row, ink ? inks.bright : inks.dark);
    }
  }
}

// The font's upper half is code page 437's, not UTF-8's: a character beyond ASCII shows as "?".
void draw_line(uint8_t* picture, int y, const std::string& text, const Inks& inks) {
  int column = 0;
  for (size_t i = 0; i < text.size() && column < COLUMNS; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    // Only a drawn character advances the column, so a three-byte Hangul syllable takes one cell:
    // its lead byte gives the "?" and its other two bytes were skipped above.
    draw_char(picture, column++ * GLYPH_WIDTH, y, c < 0x80 ? c : '?', inks);
  }
}

// The lines of a text cut to the screen's width.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // An empty line gives no piece, because start equals end: "a\n\nb" comes out as two lines, not
    // three.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The cut counts bytes: with 40 columns, 90 bytes become pieces of 40, 40 and 10. It may fall
    // inside a UTF-8 character, but draw_line skips the continuation bytes that then open the next
    // piece.
    for (size_t at = start; at < end; at += COLUMNS)
      lines.push_back(text.substr(at, std::min(size_t(COLUMNS), end - at)));
    start = end + 1;
  }
  return lines;
}

void draw_codes(uint8_t* picture, const Inks& inks) {
  const int first_column = camera_x / CELL_SIZE, first_row = camera_y / CELL_SIZE;
  // One cell more than fits is visited each way, as a camera between cell boundaries shows part of
  // a cell at both edges.
  for (int row = first_row; row <= first_row + DISPLAY_HEIGHT / CELL_SIZE + 1; ++row) {
    for (int column = first_column; column <= first_column + DISPLAY_WIDTH / CELL_SIZE + 1;
         ++column) {
      uint8_t tile, attr;
      if (!map_cell(int16_t(column), int16_t(row), &tile, &attr) || attr == ATTR_NONE) continue;
      const int x = column * CELL_SIZE - camera_x + (CELL_SIZE - GLYPH_WIDTH) / 2;
      const int y = row * CELL_SIZE - camera_y;
      // One character has to hold the code, so 0 to 9 show as digits and anything from 10 up as
      // "+".
      draw_char(picture, x, y, static_cast<unsigned char>(attr < 10 ? '0' + attr : '+'), inks);
    }
  }
}

}  // namespace

void set_maker_view(bool now) {
  shown = now;
  ++revision;
}
bool maker_view_shown() { return shown; }
void set_attribute_codes_shown(bool now) {
  codes_shown = now;
  ++revision;
}
void set_build_error(const std::string& text) {
  // The comparison needs the old text, so it comes before the assignment. Setting the same error
  // again leaves the revision alone, while the two switches above move it on every call.
  if (text != build_error) ++revision;
  build_error = text;
}
unsigned maker_view_revision() { return revision; }

std::string maker_view_text() {
  const Actor& player = actors[0];
  std::string text = current_map;
  for (const std::string& piece :
       {std::string(" cell "), std::to_string(player.x / CELL_SIZE), std::string(","),
        std::to_string(player.y / CELL_SIZE), std::string(" touched "),
        std::to_string(player.talk_section), std::string("\nflags")})
    text += piece;
  size_t set = 0;
  for (int flag = 0; flag < FLAG_COUNT; ++flag) {
    // The count rises only for flags that are set, and goes on past the limit so that the lines
    // below can tell. With 16 set all are listed; with 17 the first 16 are, followed by " ...".
    if (!flags[flag] || ++set > MOST_FLAGS_SHOWN) continue;
    text += ' ';
    text += std::to_string(flag);
  }
  if (set > MOST_FLAGS_SHOWN) text += " ...";
  if (set == 0) text += " none";
  const TalkPlace talk = talk_place();
  if (talk.section < 0) {
    text += "\nno talk";
  } else {
    text += "\ntalk section ";
    text += std::to_string(talk.section);
    text += " line ";
    text += std::to_string(talk.line);
  }
  return text;
}

void draw_maker_view(uint8_t* picture, const uint8_t* dac) {
  if (!shown) return;
  const Inks inks = inks_of(dac);
  // The codes go first so that the text lines drawn after them stay whole where they overlap.
  if (codes_shown) draw_codes(picture, inks);
  int y = 0;
  for (const std::string& line : wrapped(maker_view_text())) {
    draw_line(picture, y, line, inks);
    y += GLYPH_HEIGHT;
  }
  std::vector<std::string> error = wrapped(build_error);
  if (error.size() > size_t(MOST_ERROR_LINES)) error.resize(MOST_ERROR_LINES);
  // The error's last line ends at the bottom edge: on a display 200 high, two lines start at 168.
  // With no error the list is empty and nothing is drawn.
  y = DISPLAY_HEIGHT - int(error.size()) * GLYPH_HEIGHT;
  for (const std::string& line : error) {
    draw_line(picture, y, line, inks);
    y += GLYPH_HEIGHT;
  }
}
