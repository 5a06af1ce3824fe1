#include "host/voice/language_parts.h"

#include <cctype>

namespace {

const char* const KOREAN = "ko";
const char* const ENGLISH = "en";

// The language a character says it is in, or nullptr for one that belongs to no language.
const char* language_of(const std::string& utf8, size_t at, size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at]);
  length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (at + length > utf8.size()) length = utf8.size() - at;
  if (lead < 0x80) return std::isalpha(lead) ? ENGLISH : nullptr;
  if (length != 3) return nullptr;
  const unsigned code = (lead & 0x0Fu) << 12 |
                        (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu) << 6 |
                        (static_cast<unsigned char>(utf8[at + 2]) & 0x3Fu);
  // Syllables, the compatibility jamo the game draws for single pieces, and the jamo themselves.
  const bool hangul = (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0x3131 && code <= 0x318E) ||
                      (code >= 0x1100 && code <= 0x11FF);
  return hangul ? KOREAN : nullptr;
}

bool blank(const std::string& text) { return text.find_first_not_of(" ") == std::string::npos; }

}  // namespace

std::vector<LanguagePart> language_parts(const std::string& utf8) {
  std::vector<LanguagePart> parts;
  std::string pending;  // what leads the line before its first letter
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 1;
    const char* language = language_of(utf8, at, length);
    std::string character = utf8.substr(at, length);
    at += length;
    if (character == "[" || character == "]") continue;
    if (!language) {
      (parts.empty() ? pending : parts.back().text) += character;
      continue;
    }
    if (parts.empty() || parts.back().language != language) {
      parts.push_back({language, pending});
      pending.clear();
    }
    parts.back().text += character;
  }
  for (LanguagePart& part : parts) {
    const size_t first = part.text.find_first_not_of(' ');
    part.text = blank(part.text)
                    ? ""
                    : part.text.substr(first, part.text.find_last_not_of(' ') - first + 1);
  }
  return parts;
}
