// The Hangul jamo font, fitted to Unifont's precomposed syllables so that the engine's
// composition rebuilds them as closely as possible.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font_unifont.h"

constexpr int HANGUL_SYLLABLES = 11172;  // U+AC00 to U+D7A3

struct HangulFit {
  int exact = 0;               // syllables rebuilt pixel for pixel
  double mean_difference = 0;  // differing pixels per syllable
  int largest_difference = 0;
};

// Fills the 11520 bytes of the font file; false with a message when the font lacks a syllable.
bool build_hangul_font(const Unifont& font, std::vector<uint8_t>& out, HangulFit& fit,
                       std::string& error);
