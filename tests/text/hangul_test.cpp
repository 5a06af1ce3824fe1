/*
 * Draws single Johab codes with the marked font and reads back which glyph each part came from,
 * including codes that lack a part or are no syllable. The font loader is then given short and
 * missing files, after SetUp has already loaded complete ones, so anything left over from the
 * first load would show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph_fixture.h"
#include "platform/data_files.h"

namespace {

constexpr int VOWELS_AT = HANGUL_INITIALS_BYTES;
constexpr int FINALS_AT = HANGUL_INITIALS_BYTES + HANGUL_VOWELS_BYTES;

struct Composition {
  const char* name;
  uint8_t lead, trail;
  Pieces pieces;  // file offsets in HANGUL.FNT
};

// An offset is block start + set * set size + 32 * glyph. For the first entry that is 640 * 5 + 32
// * 19 = 3808, 5120 + 704 * 3 + 32 = 7264 and 7936 + 32 * 4 = 8064. Glyph 0 of a set is marked in
// the fixture font as well, so NO_PIECE means that nothing was drawn, not that a blank glyph was.
const Composition compositions[] = {
    // initial 19 in set 5, vowel 1 in set 3, final 4 in set 0
    {"han, all three parts", 0xD0, 0x65, {3808, 7264, 8064}},
    {"lead bit 7 is not looked at", 0x50, 0x65, {3808, 7264, 8064}},
    {"ga, no final", 0x88, 0x61, {32, 5152, NO_PIECE}},
    // initial 12 in set 3 (for vowel 20), vowel 20 in set 1
    {"ui, plain sets by the neighbour",
     0xB7,
     0x81,
     {640 * 3 + 32 * 12, VOWELS_AT + 704 + 32 * 20, NO_PIECE}},
    // initial 2 in set 6 (for vowel 9 with a final), vowel 9 in set 3, final 23 in set 3
    {"kkoch, o-type vowel with final",
     0x8D,
     0xB9,
     {640 * 6 + 32 * 2, VOWELS_AT + 704 * 3 + 32 * 9, FINALS_AT + 896 * 3 + 32 * 23}},
    {"fill syllable", 0x84, 0x41, {NO_PIECE, NO_PIECE, NO_PIECE}},
    {"compatibility jamo giyeok", 0x88, 0x41, {32, NO_PIECE, NO_PIECE}},
    {"final without vowel takes initial set 0", 0x88, 0x42, {32, NO_PIECE, FINALS_AT + 32}},
    {"Hanja code is split like any other", 0xE0, 0x31, {NO_PIECE, NO_PIECE, FINALS_AT + 32 * 16}},
    {"lone lead byte with a zero", 0xD0, 0x00, {32 * 19, NO_PIECE, NO_PIECE}},
};

class HangulTest : public GlyphTest {};

TEST_F(HangulTest, CodesComposeFromThePiecesTheirFieldsSelect) {
  for (const Composition& c : compositions) {
    // Pieces of the previous code would otherwise still be there to be read.
    clear_back_buffer(BACKGROUND);
    draw_hangul(40, 30, c.lead, c.trail);
    EXPECT_EQ(read_pieces(40, 30), c.pieces) << c.name;
  }
}

TEST_F(HangulTest, FillSyllableDrawsNothingYetTakes16Pixels) {
  // The literal is split because a hex escape takes every hex digit that follows, and A is one.
  text_draw(40, 30,
            reinterpret_cast<const uint8_t*>("\x84\x41"
                                             "A"));
  // The letter at 56 = 40 + 16 proves the advance; its shadow falls to the right, so the columns
  // before it must stay background.
  EXPECT_EQ(read_latin(56, 30), 'A');
  for (int y = 0; y < FRAME_HEIGHT; ++y)
    for (int x = 0; x < 56; ++x) ASSERT_EQ(at(back_buffer, x, y), BACKGROUND) << x << "," << y;
}

TEST_F(HangulTest, ShortFontFillsItsTablesAsFarAsItGoes) {
  std::vector<uint8_t> full = hangul_font_file();
  // All of the initials and the first 880 bytes of the vowels.
  dir.write("SHORT.FNT", std::vector<uint8_t>(full.begin(), full.begin() + 6000));
  ASSERT_TRUE(load_hangul_font("SHORT.FNT"));
  EXPECT_EQ(std::vector<uint8_t>(hangul_initials, hangul_initials + HANGUL_INITIALS_BYTES),
            std::vector<uint8_t>(full.begin(), full.begin() + HANGUL_INITIALS_BYTES));
  EXPECT_EQ(std::vector<uint8_t>(hangul_vowels, hangul_vowels + 880),
            std::vector<uint8_t>(full.begin() + VOWELS_AT, full.begin() + 6000));
  // The full font was loaded before, so zeros here show that the loader clears what the file does
  // not reach.
  EXPECT_EQ(std::vector<uint8_t>(hangul_vowels + 880, hangul_vowels + HANGUL_VOWELS_BYTES),
            std::vector<uint8_t>(HANGUL_VOWELS_BYTES - 880, 0));
  EXPECT_EQ(std::vector<uint8_t>(hangul_finals, hangul_finals + HANGUL_FINALS_BYTES),
            std::vector<uint8_t>(HANGUL_FINALS_BYTES, 0));
  // The glyphs the file does not cover draw nothing.
  draw_hangul(40, 30, 0xD0, 0x65);
  // Vowel offset 7264 and final offset 8064 both lie past byte 6000, which leaves only the
  // initial.
  EXPECT_EQ(read_pieces(40, 30), (Pieces{3808, NO_PIECE, NO_PIECE}));

  dir.write("SHORT.FNT", std::vector<uint8_t>{0xFF, 0xFF});
  ASSERT_TRUE(load_latin_font("SHORT.FNT"));
  EXPECT_EQ(latin_font[0], 0xFF);
  EXPECT_EQ(latin_font[1], 0xFF);
  EXPECT_EQ(latin_font[16 * 'A'], 0);
}

TEST_F(HangulTest, MissingFontFileIsReported) {
  EXPECT_FALSE(load_latin_font("NONE.FNT"));
  // rfind with position 0 matches only at the start, so the message may go on after these words.
  EXPECT_EQ(last_load_error().rfind("NONE.FNT: cannot open", 0), 0u) << last_load_error();
  // The Latin font is still in place, so load_fonts has to fail on the second file alone.
  std::remove(dir.file("HANGUL.FNT").c_str());
  EXPECT_FALSE(load_fonts());
  EXPECT_EQ(last_load_error().rfind("HANGUL.FNT: cannot open", 0), 0u) << last_load_error();
}

}  // namespace
