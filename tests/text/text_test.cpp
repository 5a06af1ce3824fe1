/*
 * Checks text drawing from single bitmaps up to formatted strings, by reading pixels or whole
 * marked glyphs back from back_buffer. The expected colours 112 and 113 are the first two rows of
 * the gradient in the state that SetUp leaves. Shadows reach two pixels further right and down
 * than the text, which the limits given to untouched_from allow for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph_fixture.h"

namespace {

const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

class TextTest : public GlyphTest {};

TEST_F(TextTest, BitmapBitsRunOnAcrossRowEnds) {
  // 4 x 4 pixels from two bytes: 1010 0101 / 0011 1100.
  const uint8_t bitmap[] = {0xA5, 0x3C};
  // Rows are not padded to whole bytes: with width 4 the second row is the low half of 0xA5.
  draw_bitmap_flat(10, 10, bitmap, 4, 4, 33);
  const char* rows[] = {"#.#.", ".#.#", "..##", "##.."};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(at(back_buffer, 10 + k, 10 + r), rows[r][k] == '#' ? 33 : BACKGROUND)
          << k << "," << r;
}

TEST_F(TextTest, GradientRisesOneIndexPerRowAndWrapsPast255) {
  std::vector<uint8_t> solid(16, 0xFF);
  text_colour = 250;
  draw_glyph(0, 0, solid.data(), 8, 16);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(at(back_buffer, 3, r), uint8_t(250 + r)) << "row " << r;
  // 250 + 15 = 265, which wraps to 9 in eight bits.
  EXPECT_EQ(at(back_buffer, 3, 15), 9);

  text_gradient = 0;
  draw_glyph(20, 0, solid.data(), 8, 16);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(at(back_buffer, 23, r), 250) << "row " << r;
}

// The shadow copies are moved by (1, 1) and (2, 2), so these two pixels throw shadows on (51, 61),
// (52, 62) and (53, 63). The first of those belongs to the glyph and must show 113; the loop also
// covers a margin around them to catch stray pixels.
TEST_F(TextTest, TwoShadowCopiesLieUnderTheGlyph) {
  // Pixels (0, 0) and (1, 1): the first one's shadow at (1, 1) is covered by the glyph.
  const uint8_t bitmap[] = {0x80, 0x40};
  for (uint8_t shadow : {1, 0}) {
    clear_back_buffer(BACKGROUND);
    text_shadow = shadow;
    shadow_colour = 5;
    draw_glyph(50, 60, bitmap, 8, 2);
    for (int y = 55; y < 70; ++y)
      for (int x = 45; x < 60; ++x) {
        int expected = BACKGROUND;
        if (x == 50 && y == 60)
          expected = 112;
        else if (x == 51 && y == 61)
          expected = 113;
        else if (shadow && ((x == 52 && y == 62) || (x == 53 && y == 63)))
          expected = 5;
        EXPECT_EQ(at(back_buffer, x, y), expected) << x << "," << y << " shadow " << int(shadow);
      }
  }
}

TEST_F(TextTest, JohabSyllableTakes16PixelsAndLatinLetters8) {
  text_draw(40, 20,
            bytes("\xD0\x65"
                  "A"));
  EXPECT_EQ(read_pieces(40, 20), (Pieces{3808, 7264, 8064}));
  EXPECT_EQ(read_latin(56, 20), 'A');
  // 24 pixels of text and two of shadow.
  EXPECT_NE(at(back_buffer, 65, 20 + 3), BACKGROUND);
  // The text ends at column 40 + 24 - 1 = 63 and its second shadow at 65.
  EXPECT_TRUE(untouched_from(66));
}

TEST_F(TextTest, LoneLeadByteAtTheEndPairsWithTheTerminator) {
  text_draw(0, 0, bytes("A\xD0"));
  EXPECT_EQ(read_latin(0, 0), 'A');
  EXPECT_EQ(read_pieces(8, 0), (Pieces{32 * 19, NO_PIECE, NO_PIECE}));
  // The syllable starts at 8 and takes 16 columns, and two of shadow make 26; anything beyond
  // would mean that drawing ran on past the terminator.
  EXPECT_TRUE(untouched_from(26));
}

TEST_F(TextTest, AsciiDrawShowsEachByteOfAJohabStringAsALatinGlyph) {
  ascii_draw(0, 0, bytes("\xD0\x65"));
  EXPECT_EQ(read_latin(0, 0), 0xD0);
  EXPECT_EQ(read_latin(8, 0), 0x65);
  ascii_printf(0, 40, "%s", "\xB7\x81");
  EXPECT_EQ(read_latin(0, 40), 0xB7);
  EXPECT_EQ(read_latin(8, 40), 0x81);
}

TEST_F(TextTest, EmptyStringDrawsNothing) {
  text_draw(10, 10, bytes(""));
  ascii_draw(10, 10, bytes(""));
  EXPECT_TRUE(untouched_from(0));
}

// Text that holds conversion signs must be passed as an argument: used as a format, %s would fetch
// an argument that is not there and %n would write to memory.
TEST_F(TextTest, DataTextIsDrawnLiterally) {
  const char* data = "%s%n";
  text_printf(0, 0, "%s", data);
  text_draw(0, 20, bytes(data));
  for (int y : {0, 20}) {
    EXPECT_EQ(read_latin(0, y), '%');
    EXPECT_EQ(read_latin(8, y), 's');
    EXPECT_EQ(read_latin(16, y), '%');
    EXPECT_EQ(read_latin(24, y), 'n');
  }
}

TEST_F(TextTest, FormattedTextIsCutTo255Bytes) {
  // Byte 254 lands at x = 0 and byte 255, which is cut, would land at x = 8.
  std::string text(300, 'x');
  text[254] = 'B';
  text[255] = 'C';
  for (bool ascii : {false, true}) {
    clear_back_buffer(BACKGROUND);
    // Starting 254 glyphs of 8 pixels to the left puts the last byte that is kept at the frame's
    // edge.
    if (ascii)
      ascii_printf(-254 * 8, 0, "%s", text.c_str());
    else
      text_printf(-254 * 8, 0, "%s", text.c_str());
    EXPECT_EQ(read_latin(0, 0), 'B') << "ascii " << ascii;
    // The last letter takes columns 0 to 7 and its shadow 8 and 9, so a glyph for byte 255 would
    // show from column 10 on.
    EXPECT_TRUE(untouched_from(10)) << "ascii " << ascii;
  }
}

TEST_F(TextTest, PixelsOffTheFrameAreDropped) {
  text_draw(312, 190, bytes("AB"));
  // Row 1 of a fixture glyph is full, so at y = 191 the A fills columns 312 to 319 and the B falls
  // wholly outside.
  EXPECT_EQ(at(back_buffer, 312, 191), 113);
  EXPECT_EQ(at(back_buffer, 319, 191), 113);
  // Wrapping into the next row would show here.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(at(back_buffer, x, 192), BACKGROUND);
  text_draw(-4, -1, bytes("A"));
  // Moved up by one, the glyph's row 1 lands on frame row 0, and the right half of it is visible.
  EXPECT_EQ(at(back_buffer, 0, 0), 113);
}

}  // namespace
