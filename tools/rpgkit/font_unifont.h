// Reading GNU Unifont's .hex format: one glyph per line, "CODE:BITS", 16 rows of 8 or 16 pixels.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

constexpr const char* DEFAULT_UNIFONT = "/usr/share/unifont/unifont.hex";

struct UnifontGlyph {
  int width = 8;           // 8 or 16 pixels
  uint16_t rows[16] = {};  // leftmost pixel in bit 15
};

using Unifont = std::unordered_map<uint32_t, UnifontGlyph>;

// Fails (ToolFailure) naming the file, and the line for a malformed one.
Unifont read_unifont(const std::string& path);
