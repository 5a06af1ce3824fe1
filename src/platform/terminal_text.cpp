/*
 * Turns outside text into text fit for a terminal, for two input encodings. Both public functions
 * walk the bytes once, copying or converting what they recognise and writing a single byte as hex
 * where they recognise nothing, then trying again at the next byte. UTF-8 is checked and copied
 * unchanged, while Johab pairs are split into three jamo and rebuilt as Unicode syllables.
 */
#include "platform/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace {

void append_hex(std::string& out, unsigned char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

void append_utf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else {
    // Three bytes are the longest form needed, as the last Hangul syllable is U+D7A3. U+AC00
    // becomes EA B0 80.
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The length of the valid UTF-8 sequence at text[at] (shortest form, no surrogates, at most
// U+10FFFF) and its code; 0 when there is none.
size_t utf8_at(const std::string& text, size_t at, uint32_t& code) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length;
  uint32_t least;
  // C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so neither is
  // taken as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // The lead test does not catch every overlong form: E0 80 80 decodes to 0, below the least of
  // 0x800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool is_control(uint32_t code) {
  return (code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code < 0xA0);
}

// The Johab syllable's jamo numbers (5 bits each) as indices of the Unicode syllable block;
// -1 for the fill codes and the codes no jamo has.
int initial_index(int code) { return code >= 2 && code <= 20 ? code - 2 : -1; }
// The valid codes lie in four runs with gaps between them; each subtraction closes the gaps so
// far, giving 0-4, 5-10, 11-16 and 17-20.
int vowel_index(int code) {
  if (code >= 3 && code <= 7) return code - 3;
  if (code >= 10 && code <= 15) return code - 5;
  if (code >= 18 && code <= 23) return code - 7;
  if (code >= 26 && code <= 29) return code - 9;
  return -1;
}
// Code 1 means no final consonant and gives index 0; 18 is a gap, so 17 gives 16 and 19 gives 17.
int final_index(int code) {
  if (code >= 1 && code <= 17) return code - 1;
  if (code >= 19 && code <= 29) return code - 2;
  return -1;
}

// The Unicode syllable of a Johab pair, or 0 when it is not a whole syllable.
uint32_t johab_syllable(unsigned char lead, unsigned char trail) {
  // The top bit marks a pair, then come 5 bits each for initial, vowel and final: 0x8861 holds 2,
  // 3, 1, which are indices 0, 0, 0 and so U+AC00.
  const unsigned pair = unsigned(lead) << 8 | trail;
  if (!(pair & 0x8000)) return 0;
  const int initial = initial_index(pair >> 10 & 0x1F);
  const int vowel = vowel_index(pair >> 5 & 0x1F);
  const int final = final_index(pair & 0x1F);
  if (initial < 0 || vowel < 0 || final < 0) return 0;
  return 0xAC00 + uint32_t((initial * 21 + vowel) * 28 + final);
}

}  // namespace

std::string escaped_for_terminal(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    uint32_t code = static_cast<unsigned char>(text[at]);
    size_t length = code < 0x80 ? 1 : utf8_at(text, at, code);
    if (length == 0 || is_control(code)) {
      // Only one byte is consumed. The C1 control C2 9B comes out as \xC2 and then \x9B, because
      // 9B alone is no valid lead.
      append_hex(out, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  return out;
}

std::string johab_for_terminal(const std::string& johab) {
  std::string out;
  for (size_t at = 0; at < johab.size();) {
    const unsigned char byte = static_cast<unsigned char>(johab[at]);
    if (byte >= 0x80 && at + 1 < johab.size()) {
      if (uint32_t syllable = johab_syllable(byte, static_cast<unsigned char>(johab[at + 1]))) {
        append_utf8(out, syllable);
        at += 2;
        continue;
      }
    }
    if (byte < 0x80 && !is_control(byte)) {
      out += char(byte);
    } else {
      append_hex(out, byte);
    }
    ++at;
  }
  return out;
}
