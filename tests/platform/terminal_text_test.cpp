/*
 * Runs tables of input and expected output through two functions that make text printable on a
 * terminal, one for UTF-8 and one for Johab. Bytes that cannot be shown come out as \x and two
 * upper-case hex digits.
 */
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(TerminalText, ControlBytesAndInvalidUtf8AreEscapedAndValidTextKept) {
  const Case cases[] = {
      {"plain", "TOWN.TLK:2: scene not changed", "TOWN.TLK:2: scene not changed"},
      {"escape sequence", "\x1b[2J", "\\x1B[2J"},
      {"bell, carriage return, delete",
       "a\x07"
       "b\rc\x7f",
       "a\\x07b\\x0Dc\\x7F"},
      {"tab and line feed stay", "a\tb\n", "a\tb\n"},
      {"UTF-8 Hangul and accents stay", "마을 café", "마을 café"},
      {"C1 control (CSI) as UTF-8",
       "\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},
      {"a lone continuation byte", "a\x80z", "a\\x80z"},
      {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"cut at the end", "ok\xe3\x81", "ok\\xE3\\x81"},
  };
  for (const Case& c : cases) EXPECT_EQ(escaped_for_terminal(c.in), c.out) << c.name;
}

TEST(TerminalText, JohabSyllablesBecomeUtf8AndOtherBytesAreEscaped) {
  // 0x8861 is 1 00010 00011 00001 in bits: a set top bit, initial 2, vowel 3, final 1 for none.
  // 0x8841 has vowel 2, the fill, so its lead byte is escaped and 0x41 stays an A.
  const Case cases[] = {
      // 가 (initial 2, vowel 3, no final) and 나; 한 has a final.
      {"syllables", "\x88\x61\x90\x61", "가나"},
      {"a syllable with a final", "\xd0\x65", "한"},
      {"ASCII around them", "#map \x88\x61!", "#map 가!"},
      {"a fill vowel is no syllable", "\x88\x41", "\\x88A"},
      {"a lead byte at the end", "ab\x88", "ab\\x88"},
      {"control bytes", "\x1b[2J", "\\x1B[2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(johab_for_terminal(c.in), c.out) << c.name;
}

}  // namespace
