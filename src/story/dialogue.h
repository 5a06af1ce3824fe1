// The darkened dialogue panel: opening, closing, redraw and the typewriter.
#pragma once
#include <cstdint>

#include "text/text.h"

// The panel's right edge and where its lines start: a line wider than PANEL_TEXT_BYTES runs over
// the frame.
constexpr int16_t PANEL_RIGHT = 314;
constexpr int16_t PANEL_TEXT_LEFT = 12;
constexpr int PANEL_TEXT_BYTES = (PANEL_RIGHT - PANEL_TEXT_LEFT) / TEXT_BYTE_WIDTH;

constexpr int16_t PANEL_ROWS = 3;
// The top of a text row, 0 to 2.
constexpr int16_t panel_row_top(int16_t row) { return int16_t(141 + 17 * row); }

void redraw_dialogue();
void open_dialogue();
void close_dialogue();
void type_line(int16_t row, const uint8_t* text);
