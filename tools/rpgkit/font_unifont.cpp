/*
 * Turns the text of a .hex font into a map from code point to glyph. The file is read whole and
 * split into lines, and each line that is not blank must parse completely or the read stops with
 * its line number. Narrow and wide glyphs end up in the same left-aligned row layout, so users
 * need only look at the width.
 */
#include "font_unifont.h"

#include <cstdio>
#include <sstream>

#include "cli.h"
#include "tool_files.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parse_line(const std::string& line, uint32_t& code, UnifontGlyph& glyph) {
  size_t colon = line.find(':');
  // At most six digits are taken, so the code stays within 24 bits and cannot overflow.
  if (colon == 0 || colon > 6 || colon == std::string::npos) return false;
  code = 0;
  for (size_t i = 0; i < colon; ++i) {
    int d = hex_digit(line[i]);
    if (d < 0) return false;
    code = code * 16 + uint32_t(d);
  }
  size_t digits = line.size() - colon - 1;
  if (digits != 32 && digits != 64) return false;
  glyph.width = digits == 32 ? 8 : 16;
  int per_row = glyph.width / 4;
  for (int r = 0; r < 16; ++r) {
    uint32_t row = 0;
    for (int k = 0; k < per_row; ++k) {
      int d = hex_digit(line[colon + 1 + size_t(r * per_row + k)]);
      if (d < 0) return false;
      row = row * 16 + uint32_t(d);
    }
    // An 8-pixel row moves to the high byte to put its leftmost pixel in bit 15: 0x18 becomes
    // 0x1800.
    glyph.rows[r] = uint16_t(glyph.width == 8 ? row << 8 : row);
  }
  return true;
}

}  // namespace

Unifont read_unifont(const std::string& path) {
  std::istringstream in(read_text(path));
  Unifont font;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    uint32_t code;
    UnifontGlyph glyph;
    if (!parse_line(line, code, glyph))
      fail_at(path, number, "not a glyph line (CODE:32 or 64 hex digits)");
    // A code that occurs twice keeps its last glyph.
    font[code] = glyph;
  }
  if (font.empty()) fail(path, "no glyphs");
  return font;
}
