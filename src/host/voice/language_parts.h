// A line of the game's text cut where its language changes, for a voice that speaks each part
// in a voice of its language: Hangul is Korean, Latin letters English.
#pragma once
#include <string>
#include <vector>

struct LanguagePart {
  const char* language;  // "ko" or "en"
  std::string text;
};

// Blanks, digits and marks go with the part before them (the first part takes those that lead
// the line); a speaker's brackets are left out. A text without letters has no parts.
std::vector<LanguagePart> language_parts(const std::string& utf8);
