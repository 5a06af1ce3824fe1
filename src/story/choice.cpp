/*
 * Runs a small modal menu in the dialogue panel. Each pass redraws the panel with the current
 * selection, presents it and blocks for one key, so a key acts on the selection that was on
 * screen. The text tap is told of rows separately from the drawing.
 */
#include "story/choice.h"

#include "input/keyboard.h"
#include "platform/platform.h"
#include "story/dialogue.h"
#include "story/text_tap.h"
#include "text/text.h"
#include "video/frames.h"

namespace {

// The title menu's two colours: the options, and the one selected.
constexpr uint8_t OPTION_COLOUR = 136;
constexpr uint8_t SELECTED_COLOUR = 112;
constexpr int16_t MARKER_WIDTH = CHOICE_MARKER_BYTES * TEXT_BYTE_WIDTH;

// The rows as the panel shows them, for the text tap: the selected one after its marker.
void tap_option(const std::vector<std::string>& options, int i, int selected) {
  const std::string row = (i == selected ? "> " : "  ") + options[size_t(i)];
  tap_row_typing(int16_t(i), row.c_str(), "");
  tap_row_typed();
}

void draw_options(const std::vector<std::string>& options, int selected) {
  redraw_dialogue();
  for (size_t i = 0; i < options.size(); ++i) {
    const bool chosen = int(i) == selected;
    const int16_t y = panel_row_top(int16_t(i));
    text_colour = chosen ? SELECTED_COLOUR : OPTION_COLOUR;
    if (chosen) text_draw(PANEL_TEXT_LEFT, y, reinterpret_cast<const uint8_t*>(">"));
    // The text starts after the marker's width in every row, so it stays in place as the selection
    // moves.
    text_draw(PANEL_TEXT_LEFT + MARKER_WIDTH, y,
              reinterpret_cast<const uint8_t*>(options[i].c_str()));
  }
}

}  // namespace

int run_choice(const std::vector<std::string>& options) {
  int selected = 0;
  const int last = int(options.size()) - 1;
  for (int i = 0; i <= last; ++i) tap_option(options, i, selected);
  while (!quit_requested()) {
    draw_options(options, selected);
    present_frame();
    wait_any_key();
    const uint8_t key = last_key;
    const int before = selected;
    if (key == SCAN_UP && selected > 0) --selected;
    if (key == SCAN_DOWN && selected < last) ++selected;
    // Up on the first option and Down on the last change nothing, so no row is reported: with
    // three options, Down at 2 stays at 2.
    if (selected != before) {
      tap_option(options, before, selected);
      tap_option(options, selected, selected);
    }
    if (key == SCAN_ENTER) {
      key_down[SCAN_ENTER] = 0;
      break;
    }
  }
  redraw_dialogue();
  return selected;
}
