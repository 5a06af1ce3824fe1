// The two font files and the composition of Johab syllables from initial, vowel and final
// pieces, each piece in the shape its neighbours call for.
#include "text/fonts.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/data_files.h"

uint8_t latin_font[LATIN_FONT_BYTES];
uint8_t hangul_initials[HANGUL_INITIALS_BYTES];
uint8_t hangul_vowels[HANGUL_VOWELS_BYTES];
uint8_t hangul_finals[HANGUL_FINALS_BYTES];

// Fill codes and unassigned codes give 0, the absent piece.
const uint8_t initial_index[32] = {0,  0,  1,  2,  3,  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                   15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0};
const uint8_t vowel_index[32] = {0, 0, 0,  1,  2,  3,  4,  5,  0, 0, 6,  7,  8,  9,  10, 11,
                                 0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0,  0};
const uint8_t final_index[32] = {0,  0,  1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0,  0};

const uint8_t initial_set_plain[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                       3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
const uint8_t initial_set_final[22] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                       7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
const uint8_t final_set[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
// The velar initials (index 1 and 16) take the even set.
const uint8_t vowel_set_plain[20] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
const uint8_t vowel_set_final[20] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};

namespace {

constexpr int INITIALS_PER_SET = 20;
constexpr int VOWELS_PER_SET = 22;
constexpr int FINALS_PER_SET = 28;

struct Block {
  uint8_t* table;
  size_t size;
};

// Fills the blocks one after another from the file; a short file leaves the rest zero.
// Only the tables are used and a longer file loads, as it always did; but a file this much
// longer is no font.
constexpr size_t FONT_FILE_MAX_BYTES = 65536;

template <size_t N>
bool load_blocks(const char* name, const char* kind, const Block (&blocks)[N]) {
  std::string file;
  if (!read_data_file(name, {FONT_FILE_MAX_BYTES, kind}, file)) return false;
  size_t at = 0;
  for (const Block& block : blocks) {
    std::memset(block.table, 0, block.size);
    size_t take = std::min(block.size, file.size() - at);
    std::memcpy(block.table, file.data() + at, take);
    at += take;
  }
  return true;
}

// A piece is ORed in 16 bytes at a time in the compiler's vector form, at every optimisation
// level.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
static_assert(HANGUL_GLYPH_BYTES % sizeof(Bytes16) == 0, "a glyph is whole vectors");

void or_glyph(uint8_t* work, const uint8_t* table, int set, int per_set, int glyph) {
  if (glyph == 0) return;
  const uint8_t* piece = table + (set * per_set + glyph) * HANGUL_GLYPH_BYTES;
  for (size_t k = 0; k < HANGUL_GLYPH_BYTES; k += sizeof(Bytes16)) {
    Bytes16 bits, more;
    std::memcpy(&bits, work + k, sizeof bits);
    std::memcpy(&more, piece + k, sizeof more);
    bits |= more;
    std::memcpy(work + k, &bits, sizeof bits);
  }
}

}  // namespace

bool load_latin_font(const char* name) {
  return load_blocks(name, "a Latin font", {{latin_font, LATIN_FONT_BYTES}});
}

bool load_hangul_font(const char* name) {
  return load_blocks(name, "a Hangul font",
                     {{hangul_initials, HANGUL_INITIALS_BYTES},
                      {hangul_vowels, HANGUL_VOWELS_BYTES},
                      {hangul_finals, HANGUL_FINALS_BYTES}});
}

bool load_fonts() { return load_latin_font("ENGLISH.FNT") && load_hangul_font("HANGUL.FNT"); }

void compose_hangul(uint8_t lead, uint8_t trail, uint8_t (&glyph)[HANGUL_GLYPH_BYTES]) {
  // Bit 15 only marks the code as two bytes; then three 5-bit fields.
  int initial = initial_index[(lead & 0x7C) >> 2];
  int vowel = vowel_index[(lead & 3) * 8 + (trail >> 5)];
  int final = final_index[trail & 0x1F];

  int initial_set = final ? initial_set_final[vowel] : initial_set_plain[vowel];
  int vowel_set = final ? vowel_set_final[initial] : vowel_set_plain[initial];
  std::memset(glyph, 0, HANGUL_GLYPH_BYTES);
  or_glyph(glyph, hangul_initials, initial_set, INITIALS_PER_SET, initial);
  or_glyph(glyph, hangul_vowels, vowel_set, VOWELS_PER_SET, vowel);
  or_glyph(glyph, hangul_finals, final_set[vowel], FINALS_PER_SET, final);
}
