/*
 * Draws the dialogue panel over the scene and animates it in the back buffer, presenting one frame
 * per step. The animations and the typewriter return early when the game is asked to quit, which
 * can leave the panel half drawn. type_line draws only characters, so the panel must already be
 * there.
 */
#include "story/dialogue.h"

#include <cstring>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "text/text.h"
#include "video/frames.h"
#include "video/primitives.h"
#include "world/actor_drawing.h"

namespace {

// The shaded interior, inclusive.
constexpr int16_t PANEL_LEFT = 5;
constexpr int16_t PANEL_TOP = 140;
constexpr int16_t PANEL_BOTTOM = 194;

constexpr uint8_t FRAME_OUTER_COLOUR = 208;  // the inner and the outer line
constexpr uint8_t FRAME_MIDDLE_COLOUR = 216;

// The band grows from the two centre columns, three columns a side per frame.
constexpr int16_t CENTRE_LEFT_COLUMN = 160;
constexpr int16_t OPENING_FRAMES = 52;
constexpr int16_t CLOSING_FRAMES = 42;
constexpr int16_t LINES_PER_FRAME = 3;

constexpr unsigned TYPING_PAUSE_MS = 25;

void shade_column(int16_t x) { shade_rect(x, PANEL_TOP, x, PANEL_BOTTOM); }

}  // namespace

void redraw_dialogue() {
  // The scene comes first so that the shading falls on fresh pixels and earlier text disappears.
  draw_scene();
  shade_rect(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM);
  draw_rect(PANEL_LEFT - 1, PANEL_TOP - 1, PANEL_RIGHT + 1, PANEL_BOTTOM + 1, FRAME_OUTER_COLOUR);
  draw_rect(PANEL_LEFT - 2, PANEL_TOP - 2, PANEL_RIGHT + 2, PANEL_BOTTOM + 2, FRAME_MIDDLE_COLOUR);
  draw_rect(PANEL_LEFT - 3, PANEL_TOP - 3, PANEL_RIGHT + 3, PANEL_BOTTOM + 3, FRAME_OUTER_COLOUR);
}

void open_dialogue() {
  draw_scene();
  for (int16_t frame = 0; frame < OPENING_FRAMES; ++frame) {
    if (quit_requested()) return;
    // Frame 0 shades columns 158 to 163; s ends at 155, where the left side reaches 160 - 155 = 5,
    // PANEL_LEFT. Each column is shaded once, so the scene is not redrawn between frames.
    for (int16_t s = frame * LINES_PER_FRAME; s < (frame + 1) * LINES_PER_FRAME; ++s) {
      shade_column(int16_t(CENTRE_LEFT_COLUMN - s));
      shade_column(int16_t(CENTRE_LEFT_COLUMN + 1 + s));
    }
    present_frame();
  }
  redraw_dialogue();
}

void close_dialogue() {
  draw_scene();
  // The scene without the panel is kept, because each closing frame shades a smaller band on a
  // clean copy.
  std::memcpy(save_buffer, back_buffer, FRAME_BYTES);
  for (int16_t frame = 0; frame < CLOSING_FRAMES; ++frame) {
    if (quit_requested()) return;
    // Both edges move inwards: at frame 9, s is 27 and they meet on row 167.
    int16_t s = int16_t(frame * LINES_PER_FRAME);
    restore_back_buffer();
    shade_rect(PANEL_LEFT, int16_t(PANEL_TOP + s), PANEL_RIGHT, int16_t(PANEL_BOTTOM - s));
    present_frame();
  }
}

void type_line(int16_t row, const uint8_t* text) {
  // A key pressed before this line must not cut its typing short.
  last_key = 0;
  int16_t y = panel_row_top(row);
  size_t length = std::strlen(reinterpret_cast<const char*>(text));
  for (size_t i = 0; i < length;) {
    if (quit_requested()) return;
    // A lead byte of 0x80 or more takes the next byte with it (the terminator at the very end).
    size_t bytes = text[i] >= 0x80 ? 2 : 1;
    uint8_t character[3] = {text[i], bytes == 2 ? text[i + 1] : uint8_t(0), 0};
    // The position follows the byte index, so a two-byte character takes two cells.
    text_draw(int16_t(PANEL_TEXT_LEFT + TEXT_BYTE_WIDTH * int(i)), y, character);
    if (poll_last_key() != 0) {
      text_draw(PANEL_TEXT_LEFT, y, text);
      present_frame();
      return;
    }
    present_frame();
    delay_ms(TYPING_PAUSE_MS);
    i += bytes;
  }
}
