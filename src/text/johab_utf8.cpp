/*
 * Converts text between Johab and UTF-8. On the way out, a code's three 5-bit fields go through
 * the index tables of text/fonts.h to jamo indices, which arithmetic or a small table turns into
 * one Unicode character. The way back splits the character into the same indices and rebuilds the
 * fields by formula, so those formulas must change whenever the font index tables do.
 */
#include "text/johab_utf8.h"

#include "text/fonts.h"

namespace {

// Hangul syllables and Hanja are apart in Johab: syllables lead with 0x84 to 0xD3.
constexpr uint8_t FIRST_SYLLABLE_LEAD = 0x84;
constexpr uint8_t LAST_SYLLABLE_LEAD = 0xD3;

constexpr char32_t SYLLABLE_BASE = 0xAC00;
constexpr int VOWEL_COUNT = 21;
constexpr int FINAL_PLACES = 28;  // the 27 finals and none

// Compatibility jamo by jamo index (index 0 unused).
constexpr char32_t initial_jamo[20] = {0,      0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139,
                                       0x3141, 0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148,
                                       0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr char32_t FIRST_VOWEL_JAMO = 0x314F;  // the 21 vowels follow each other from here
constexpr char32_t final_jamo[28] = {0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136,
                                     0x3137, 0x3139, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E,
                                     0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146,
                                     0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

// Zero can stand for failure because no drawable code gives U+0000.
constexpr char32_t NOT_DRAWN = 0;

// What the game composes for the code, as one character, or NOT_DRAWN.
char32_t johab_character(uint8_t lead, uint8_t trail) {
  if (lead < FIRST_SYLLABLE_LEAD || lead > LAST_SYLLABLE_LEAD) return NOT_DRAWN;
  // The fields run across the two bytes, with the vowel split between them: 0xD0 0x65 has fields
  // 20, 3 and 5, which the tables turn into initial 19, vowel 1 and final 4.
  int initial = initial_index[(lead & 0x7C) >> 2];
  int vowel = vowel_index[(lead & 3) * 8 + (trail >> 5)];
  int final = final_index[trail & 0x1F];
  if (initial && vowel) {
    // Unicode orders syllables by initial, then vowel, then final. Indices 19, 1 and 4 give (18 *
    // 21 + 0) * 28 + 4 = 10588, so U+D55C. The final is not lowered by one, since 0 is its own
    // place for none.
    return SYLLABLE_BASE +
           char32_t(((initial - 1) * VOWEL_COUNT + (vowel - 1)) * FINAL_PLACES + final);
  }
  // A final beside only an initial or only a vowel has no single character, so it falls through to
  // NOT_DRAWN.
  if (initial && !final) return initial_jamo[initial];
  if (vowel && !final) return FIRST_VOWEL_JAMO + char32_t(vowel - 1);
  if (final && !initial && !vowel) return final_jamo[final];
  return NOT_DRAWN;
}

// Three bytes are enough, as the syllables and jamo passed in lie below 0x10000: U+AC00 becomes EA
// B0 80.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string johab_to_utf8(const uint8_t* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length && text[i] != 0;) {
    uint8_t byte = text[i];
    if (byte < 0x80) {
      if (byte >= 0x20 && byte < 0x7F) {
        out += char(byte);
      } else {
        out += REPLACEMENT_CHARACTER;
      }
      ++i;
      continue;
    }
    // A zero is never taken as a trail, so a lead byte before the terminator advances by one and
    // the loop still stops there.
    bool has_trail = i + 1 < length && text[i + 1] != 0;
    char32_t c = has_trail ? johab_character(byte, text[i + 1]) : NOT_DRAWN;
    if (c == NOT_DRAWN) {
      out += REPLACEMENT_CHARACTER;
    } else {
      append_utf8(out, c);
    }
    i += has_trail ? 2 : 1;
  }
  return out;
}

namespace {

// Johab field codes by jamo index, the inverse of the fonts' code maps.
uint32_t initial_code(int initial) { return uint32_t(initial + 1); }
// The vowel codes leave a gap of two after each group: indices 1 to 5 are codes 3 to 7, 6 to 11
// are 10 to 15, 12 to 17 are 18 to 23, and 18 to 21 are 26 to 29.
uint32_t vowel_code(int vowel) {
  return uint32_t(vowel + (vowel <= 5 ? 2 : vowel <= 11 ? 4 : vowel <= 17 ? 6 : 8));
}
// Code 18 is unassigned, so final 16 is code 17 and final 17 is code 19.
uint32_t final_code(int final) { return uint32_t(final + (final <= 16 ? 1 : 2)); }
// Each fill code maps to index 0, the absent piece, in its font table.
constexpr uint32_t INITIAL_FILL = 1, VOWEL_FILL = 2, FINAL_FILL = 1;

void append_johab(std::string& out, uint32_t initial, uint32_t vowel, uint32_t final) {
  uint32_t code = 0x8000 | initial << 10 | vowel << 5 | final;
  out += char(code >> 8);
  out += char(code & 0xFF);
}

// The next character of UTF-8 text, or 0xFFFD for a malformed sequence.
char32_t next_character(const std::string& text, size_t& i) {
  uint8_t first = uint8_t(text[i++]);
  if (first < 0x80) return first;
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // Keeps the payload bits of the first byte: five, four or three for one, two or three bytes to
  // follow.
  char32_t c = first & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The byte that breaks a sequence is not consumed, so decoding resumes with it as a new
    // character.
    if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (uint8_t(text[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

std::string utf8_to_johab(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = next_character(utf8, i);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else if (c >= SYLLABLE_BASE && c < SYLLABLE_BASE + 19 * VOWEL_COUNT * FINAL_PLACES) {
      int index = int(c - SYLLABLE_BASE);
      int final = index % FINAL_PLACES;
      // Jamo indices start at 1, hence the added one: 10588 gives final 4, vowel 1 and initial 19.
      int vowel = index / FINAL_PLACES % VOWEL_COUNT + 1;
      int initial = index / FINAL_PLACES / VOWEL_COUNT + 1;
      append_johab(out, initial_code(initial), vowel_code(vowel),
                   final ? final_code(final) : FINAL_FILL);
    } else if (c >= FIRST_VOWEL_JAMO && c < FIRST_VOWEL_JAMO + VOWEL_COUNT) {
      append_johab(out, INITIAL_FILL, vowel_code(int(c - FIRST_VOWEL_JAMO) + 1), FINAL_FILL);
    } else {
      // A consonant is the game's initial where it has one, else its final.
      int initial = 0, final = 0;
      // Most consonants are in both tables and become initials; 0x3133 is only among the finals,
      // so the second loop finds it at 3.
      for (int k = 1; k < 20 && c; ++k) initial = initial_jamo[k] == c ? k : initial;
      for (int k = 1; k < 28 && c && !initial; ++k) final = final_jamo[k] == c ? k : final;
      if (initial) {
        append_johab(out, initial_code(initial), VOWEL_FILL, FINAL_FILL);
      } else if (final) {
        append_johab(out, INITIAL_FILL, VOWEL_FILL, final_code(final));
      } else {
        out += '?';
      }
    }
  }
  return out;
}
