// The shown picture as modern colours: what headless frames and window screenshots write.
#pragma once
#include <cstdint>

#include "files/indexed_png.h"

// Spreads a 6-bit colour component over 0..255, so 63 becomes 255.
inline uint8_t eight_bit(uint8_t component) { return uint8_t((component << 2) | (component >> 4)); }

// The 64000 display bytes with the 768 colour register values as an indexed picture.
IndexedPng display_picture(const uint8_t* frame, const uint8_t* dac);
