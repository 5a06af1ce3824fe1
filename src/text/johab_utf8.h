// Game text as UTF-8, for whatever reads it out of the game: Latin bytes as themselves,
// Johab codes as the Hangul the game draws for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The character for what the game cannot draw as its text means it.
constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";  // U+FFFD

// The text up to its terminator or length bytes, whichever comes first. Printable ASCII stays;
// a Johab code with an initial and a vowel becomes its syllable, one with a single piece its
// compatibility jamo; control bytes, codes of other pieces, symbols, Hanja and a lead byte
// without its trail become U+FFFD.
std::string johab_to_utf8(const uint8_t* text, size_t length = SIZE_MAX);
// The other way, for the host's screens drawn in the game's fonts: printable ASCII stays, Hangul
// syllables and compatibility jamo become the Johab codes the game composes them from, and what
// the fonts have no glyph for becomes '?'.
std::string utf8_to_johab(const std::string& utf8);
