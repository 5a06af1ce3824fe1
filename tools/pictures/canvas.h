// A picture cut out of the frame the engine draws in, written as a scaled indexed PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Cut {
  int16_t x, y, width, height;
};

// The part of back_buffer, each pixel scale x scale, with the palette of RPG.PAL (8-bit).
void write_cut(const std::string& path, const Cut& cut, int scale,
               const std::vector<uint8_t>& palette);

// The colour nearest to white and the darkest one: labels and backgrounds for every palette.
uint8_t brightest_colour(const std::vector<uint8_t>& palette);
uint8_t darkest_colour(const std::vector<uint8_t>& palette);
