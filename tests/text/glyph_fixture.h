// Text tests draw with fonts whose every glyph says which one it is, and read the glyphs back
// from back_buffer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "text/fonts.h"
#include "text/text.h"
#include "video/frames.h"

constexpr uint8_t BACKGROUND = 200;
constexpr int NO_PIECE = -1;
constexpr uint8_t PIECE_MARK = 0x5A;

// Latin glyph b: row 0 holds b, row 1 is full, row 15 has its two edge pixels.
inline std::vector<uint8_t> latin_font_file() {
  std::vector<uint8_t> file(LATIN_FONT_BYTES, 0);
  for (int b = 0; b < 256; ++b) {
    file[16 * b] = uint8_t(b);
    file[16 * b + 1] = 0xFF;
    file[16 * b + 15] = 0x81;
  }
  return file;
}

// Piece q of each block holds q + 1 and a mark in its own two bytes (row 0 for initials, row 5
// for vowels, row 10 for finals), so an ORed syllable shows all three pieces apart.
constexpr int INITIAL_ROW_BYTE = 0, VOWEL_ROW_BYTE = 10, FINAL_ROW_BYTE = 20;

inline std::vector<uint8_t> hangul_font_file() {
  std::vector<uint8_t> file(HANGUL_FONT_BYTES, 0);
  struct {
    int start, size, byte;
  } blocks[] = {{0, HANGUL_INITIALS_BYTES, INITIAL_ROW_BYTE},
                {HANGUL_INITIALS_BYTES, HANGUL_VOWELS_BYTES, VOWEL_ROW_BYTE},
                {HANGUL_INITIALS_BYTES + HANGUL_VOWELS_BYTES, HANGUL_FINALS_BYTES, FINAL_ROW_BYTE}};
  for (const auto& block : blocks)
    for (int q = 0; q < block.size / 32; ++q) {
      file[block.start + 32 * q + block.byte] = uint8_t(q + 1);
      file[block.start + 32 * q + block.byte + 1] = PIECE_MARK;
    }
  return file;
}

// File offsets of the three pieces a drawn syllable shows, or NO_PIECE.
struct Pieces {
  int initial, vowel, final;
  bool operator==(const Pieces&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pieces& p) {
  return out << "{" << p.initial << ", " << p.vowel << ", " << p.final << "}";
}

class GlyphTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    reset_game_state();
    dir.use_as_data_folder();
    dir.write("ENGLISH.FNT", latin_font_file());
    dir.write("HANGUL.FNT", hangul_font_file());
    ASSERT_TRUE(load_fonts());
    clear_back_buffer(BACKGROUND);
  }

  // The bitmap as drawn with the gradient: a bit is set where row r shows text_colour + r.
  static std::vector<uint8_t> read_bitmap(int x, int y, int width) {
    std::vector<uint8_t> bitmap(size_t(width / 8 * 16), 0);
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < width; ++k)
        if (at(back_buffer, x + k, y + r) == uint8_t(text_colour + r))
          bitmap[size_t(r * width / 8 + k / 8)] |= uint8_t(0x80 >> (k % 8));
    return bitmap;
  }

  static Pieces read_pieces(int x, int y) {
    std::vector<uint8_t> bitmap = read_bitmap(x, y, 16);
    auto piece = [&](int byte, int block_start) {
      if (bitmap[size_t(byte) + 1] != PIECE_MARK || bitmap[size_t(byte)] == 0) return NO_PIECE;
      return block_start + 32 * (bitmap[size_t(byte)] - 1);
    };
    return {piece(INITIAL_ROW_BYTE, 0), piece(VOWEL_ROW_BYTE, HANGUL_INITIALS_BYTES),
            piece(FINAL_ROW_BYTE, HANGUL_INITIALS_BYTES + HANGUL_VOWELS_BYTES)};
  }

  // The Latin glyph drawn at (x, y): its row 0, or -1 when rows 1 and 15 are not those of a glyph.
  static int read_latin(int x, int y) {
    std::vector<uint8_t> bitmap = read_bitmap(x, y, 8);
    if (bitmap[1] != 0xFF || bitmap[15] != 0x81) return -1;
    return bitmap[0];
  }

  // Columns from x on where anything differs from the background.
  static bool untouched_from(int x) {
    for (int y = 0; y < FRAME_HEIGHT; ++y)
      for (int column = x; column < FRAME_WIDTH; ++column)
        if (at(back_buffer, column, y) != BACKGROUND) return false;
    return true;
  }

  TempDir dir;
};
