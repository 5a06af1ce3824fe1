// UTF-8 text from a maker's file turned into the Johab the game draws.
#pragma once
#include <string>

// Printable ASCII as it is and every Hangul syllable (U+AC00 to U+D7A3) as its Johab pair;
// false for anything else (a control byte, another script, bytes that are not UTF-8), with
// the character's place (from 1) in *column.
bool utf8_to_johab(const std::string& utf8, std::string& johab, int* column);
