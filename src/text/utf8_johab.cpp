/*
 * Walks the UTF-8 text once, copying printable ASCII as single bytes and turning each Hangul
 * syllable from three bytes into two. A syllable's offset in its Unicode block is split by
 * division into initial, vowel and final indices, whose codes are packed into one 16-bit word. The
 * first character that is neither kind ends the walk.
 */
#include "text/utf8_johab.h"

#include <cstdint>

namespace {

constexpr uint32_t FIRST_SYLLABLE = 0xAC00;
constexpr uint32_t LAST_SYLLABLE = 0xD7A3;
constexpr int VOWELS = 21;
constexpr int FINALS = 28;

// The Johab jamo numbers of the Unicode block's indices: the codes skip the ones no jamo has.
int initial_code(int index) { return index + 2; }
int vowel_code(int index) {
  if (index < 5) return index + 3;
  if (index < 11) return index + 5;
  if (index < 17) return index + 7;
  return index + 9;
}
int final_code(int index) { return index < 17 ? index + 1 : index + 2; }

// A Hangul syllable's three bytes of UTF-8 at text[at], or 0.
uint32_t syllable_at(const std::string& text, size_t at) {
  if (text.size() - at < 3) return 0;
  const uint8_t b0 = uint8_t(text[at]), b1 = uint8_t(text[at + 1]), b2 = uint8_t(text[at + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  const uint32_t code = uint32_t(b0 & 0x0F) << 12 | uint32_t(b1 & 0x3F) << 6 | (b2 & 0x3F);
  return code >= FIRST_SYLLABLE && code <= LAST_SYLLABLE ? code : 0;
}

}  // namespace

bool utf8_to_johab(const std::string& utf8, std::string& johab, int* column) {
  johab.clear();
  *column = 0;
  for (size_t at = 0; at < utf8.size();) {
    ++*column;
    const uint8_t byte = uint8_t(utf8[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      johab += char(byte);
      ++at;
      continue;
    }
    const uint32_t code = syllable_at(utf8, at);
    // On failure johab still holds whatever was converted before this character.
    if (code == 0) return false;
    const int index = int(code - FIRST_SYLLABLE);
    // Finals vary fastest, then vowels: U+AC01 has index 1, giving codes 2, 3 and 2, which pack to
    // 0x8862, stored high byte first.
    const unsigned pair = 0x8000u | unsigned(initial_code(index / (VOWELS * FINALS))) << 10 |
                          unsigned(vowel_code(index / FINALS % VOWELS)) << 5 |
                          unsigned(final_code(index % FINALS));
    johab += char(pair >> 8);
    johab += char(pair & 0xFF);
    at += 3;
  }
  return true;
}
