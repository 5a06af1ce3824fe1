// The shown picture as modern colours: what headless frames and window screenshots write, and
// which of its rows a new frame changes.
#pragma once
#include <cstdint>
#include <vector>

#include "files/indexed_png.h"

// Spreads a 6-bit colour component over 0..255, so 63 becomes 255.
inline uint8_t eight_bit(uint8_t component) { return uint8_t((component << 2) | (component >> 4)); }

// The 64000 display bytes with the 768 colour register values as an indexed picture.
IndexedPng display_picture(const uint8_t* frame, const uint8_t* dac);

// Rows first to end - 1 of a picture.
struct RowSpan {
  int first = 0;
  int end = 0;
};

// The rows where frame differs from before (both 64000 display bytes), in spans top to bottom;
// spans fewer than joined_gap rows apart become one, as each span sent costs a call of its own.
void changed_rows(const uint8_t* frame, const uint8_t* before, int joined_gap,
                  std::vector<RowSpan>& spans);
