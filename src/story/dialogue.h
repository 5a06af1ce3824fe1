// The darkened dialogue panel: opening, closing, redraw and the typewriter.
#pragma once
#include <cstdint>

void redraw_dialogue();
void open_dialogue();
void close_dialogue();
void type_line(int16_t row, const uint8_t* text);
