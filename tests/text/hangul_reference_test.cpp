// Every modern syllable, converted to Johab by the C library, must compose from the jamo that
// Unicode's decomposition names, each piece taken from a set that belongs to its case.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "glyph_fixture.h"

namespace {

// The range holds 11172 syllables, 19 initials x 21 vowels x 28 finals, ordered with the final
// changing fastest.
constexpr uint32_t FIRST_SYLLABLE = 0xAC00, LAST_SYLLABLE = 0xD7A3;
// The 28 finals include "no final" as number 0.
constexpr int FINALS_PER_VOWEL = 28, VOWELS = 21;

// Three-byte UTF-8, enough for this range: U+AC00 becomes EA B0 80.
std::string utf8(uint32_t code) {
  return {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
}

class HangulReferenceTest : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    converter = iconv_open("JOHAB", "UTF-8");
    if (converter == iconv_t(-1)) GTEST_SKIP() << "the C library has no JOHAB converter";
  }
  // Google Test calls this even after SetUp skipped, so the -1 that marks a converter never opened
  // has to be checked before closing.
  void TearDown() override {
    if (converter != iconv_t(-1)) iconv_close(converter);
    GlyphTest::TearDown();
  }
  bool to_johab(uint32_t code, uint8_t johab[2]) {
    std::string in = utf8(code);
    char* in_at = in.data();
    size_t in_left = in.size();
    char out[4];
    char* out_at = out;
    size_t out_left = sizeof out;
    // iconv moves both pointers forward, so the distance out_at has travelled is the output
    // length, and anything but two bytes is refused.
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == size_t(-1)) return false;
    if (out_at - out != 2) return false;
    johab[0] = uint8_t(out[0]);
    johab[1] = uint8_t(out[1]);
    return true;
  }
  iconv_t converter = iconv_t(-1);
};

// Takes the Johab code apart into three five-bit fields: initial in lead bits 2 to 6, vowel across
// the low two lead bits and the top three trail bits, final in the low five trail bits. U+D55C is
// syllable 10588, hence initial 19, vowel 1, final 4; its code D0 65 has fields 20, 3 and 5, which
// the tables must turn into those numbers.
TEST_F(HangulReferenceTest, FieldsMapToUnicodeJamoIndices) {
  int wrong = 0;
  for (uint32_t code = FIRST_SYLLABLE; code <= LAST_SYLLABLE; ++code) {
    uint8_t johab[2];
    ASSERT_TRUE(to_johab(code, johab)) << std::hex << code;
    uint8_t lead = johab[0], trail = johab[1];
    int s = int(code - FIRST_SYLLABLE);
    int initial = s / (VOWELS * FINALS_PER_VOWEL) + 1;
    int vowel = s / FINALS_PER_VOWEL % VOWELS + 1;
    int final = s % FINALS_PER_VOWEL;
    if (initial_index[(lead & 0x7C) >> 2] != initial ||
        vowel_index[(lead & 3) * 8 + (trail >> 5)] != vowel || final_index[trail & 0x1F] != final)
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// Drawn with the marked font, each syllable shows which glyph of which set each piece is.
TEST_F(HangulReferenceTest, DrawnSyllablesUseTheRightGlyphsFromTheirCasesSets) {
  int wrong = 0;
  for (uint32_t code = FIRST_SYLLABLE; code <= LAST_SYLLABLE; ++code) {
    uint8_t johab[2];
    ASSERT_TRUE(to_johab(code, johab));
    int s = int(code - FIRST_SYLLABLE);
    int initial = s / (VOWELS * FINALS_PER_VOWEL) + 1;
    int vowel = s / FINALS_PER_VOWEL % VOWELS + 1;
    int final = s % FINALS_PER_VOWEL;
    clear_back_buffer(BACKGROUND);
    draw_hangul(0, 0, johab[0], johab[1]);
    Pieces p = read_pieces(0, 0);
    // A set takes 20 initials or 22 vowels of 32 bytes, so dividing by 640 or 704 gives the set
    // and the remainder gives the glyph. Offset 3808 is set 5, glyph 19.
    int initial_set = p.initial / 640, vowel_set = (p.vowel - HANGUL_INITIALS_BYTES) / 704;
    bool sets_fit = final ? (initial_set >= 5 && initial_set <= 7 && vowel_set >= 2)
                          : (initial_set <= 4 && vowel_set <= 1);
    // A missing piece is caught here too: -1 leaves a negative remainder, which equals no glyph
    // offset.
    bool glyphs_right =
        p.initial % 640 == 32 * initial && (p.vowel - HANGUL_INITIALS_BYTES) % 704 == 32 * vowel &&
        (final ? (p.final - HANGUL_INITIALS_BYTES - HANGUL_VOWELS_BYTES) % 896 == 32 * final
               : p.final == NO_PIECE);
    if (!sets_fit || !glyphs_right) {
      // Only the first four mismatches are described; the rest are just counted.
      if (++wrong < 5) ADD_FAILURE() << "U+" << std::hex << code << " drew " << p;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Whatever the code, every set a table gives keeps its glyphs inside their block.
TEST(HangulTables, EverySetChoiceStaysInsideItsBlock) {
  // Entry 0 stands for no vowel and is left out of the lower bound, since a final without a vowel
  // uses initial set 0.
  for (int v = 0; v < 22; ++v) {
    EXPECT_LE(initial_set_plain[v], 4) << v;
    EXPECT_GE(initial_set_final[v], v ? 5 : 0) << v;
    EXPECT_LE(initial_set_final[v], 7) << v;
    EXPECT_LE(final_set[v], 3) << v;
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_LE(vowel_set_plain[i], 1) << i;
    EXPECT_GE(vowel_set_final[i], i ? 2 : 0) << i;
    EXPECT_LE(vowel_set_final[i], 3) << i;
  }
  // Tries all 32 values a five-bit field can hold, so codes that name no jamo cannot index past
  // the last glyph of a set either.
  for (int field = 0; field < 32; ++field) {
    EXPECT_LE(initial_index[field], 19);
    EXPECT_LE(vowel_index[field], 21);
    EXPECT_LE(final_index[field], 27);
  }
}

}  // namespace
