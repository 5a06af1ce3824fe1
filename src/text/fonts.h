// The font files and the composition of Johab Hangul syllables from jamo pieces.
#pragma once
#include <cstdint>

constexpr int LATIN_FONT_BYTES = 4096;
constexpr int HANGUL_INITIALS_BYTES = 5120;
constexpr int HANGUL_VOWELS_BYTES = 2816;
constexpr int HANGUL_FINALS_BYTES = 3584;
constexpr int HANGUL_FONT_BYTES = HANGUL_INITIALS_BYTES + HANGUL_VOWELS_BYTES + HANGUL_FINALS_BYTES;
// A composed syllable: 16 x 16 pixels, two bytes a row.
constexpr int HANGUL_GLYPH_SIZE = 16;
constexpr int HANGUL_GLYPH_BYTES = 32;

extern uint8_t latin_font[LATIN_FONT_BYTES];
extern uint8_t hangul_initials[HANGUL_INITIALS_BYTES];
extern uint8_t hangul_vowels[HANGUL_VOWELS_BYTES];
extern uint8_t hangul_finals[HANGUL_FINALS_BYTES];

// Johab field to jamo index (0 = absent).
extern const uint8_t initial_index[32];
extern const uint8_t vowel_index[32];
extern const uint8_t final_index[32];
// Glyph sets by vowel index (22 entries) and by initial index (20 entries).
extern const uint8_t initial_set_plain[22];
extern const uint8_t initial_set_final[22];
extern const uint8_t final_set[22];
extern const uint8_t vowel_set_plain[20];
extern const uint8_t vowel_set_final[20];

// False with the load error set when a file cannot be opened; a short file fills its tables
// as far as it goes.
bool load_fonts();
bool load_latin_font(const char* name);
bool load_hangul_font(const char* name);

// The syllable of a two-byte Johab code, its pieces laid over one another.
void compose_hangul(uint8_t lead, uint8_t trail, uint8_t (&glyph)[HANGUL_GLYPH_BYTES]);
