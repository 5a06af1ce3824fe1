// The 256-glyph 8 x 16 Latin font: ASCII from Unifont, every other byte value as code page 437.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font_unifont.h"

// Fills 4096 bytes and counts the glyphs narrowed from 16 pixels; false with a message when
// the font lacks a needed glyph.
bool build_latin_font(const Unifont& font, std::vector<uint8_t>& out, int& narrowed,
                      std::string& error);
