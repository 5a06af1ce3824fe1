// Game text read out as UTF-8: the Hangul the game composes, and U+FFFD where it draws no
// character of the text's meaning.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "text/johab_utf8.h"

namespace {

std::string convert(const std::string& bytes, size_t length = SIZE_MAX) {
  return johab_to_utf8(reinterpret_cast<const uint8_t*>(bytes.c_str()), length);
}

struct Case {
  const char* name;
  std::string johab;
  std::string utf8;
};

TEST(JohabToUtf8, EachKindOfCharacter) {
  const std::string fffd = REPLACEMENT_CHARACTER;
  const Case cases[] = {
      {"printable ASCII stays", "Hi, [you] ~%s!", "Hi, [you] ~%s!"},
      {"syllable with a final", "\xD0\x65", "한"},
      {"syllable without a final", "\x88\x61", "가"},
      {"mixed, as a dialogue line", "[\x88\x61\x90\x61] Oh!", "[가나] Oh!"},
      {"an initial alone is its jamo", "\x88\x41", "ㄱ"},
      {"a vowel alone is its jamo", "\x84\x61", "ㅏ"},
      {"a final alone is its jamo", "\x84\x45", "ㄴ"},
      {"the fill code draws nothing", "\x84\x41", fffd},
      {"initial and final without a vowel", "\x88\x45", fffd},
      {"a symbol (lead 0xD9)", "\xD9\x31", fffd},
      {"Hanja (lead 0xE0)", "\xE0\x31", fffd},
      {"a lead byte below the syllables", "\x80\x61", fffd},
      {"control bytes and DEL", std::string("a\tb\x7F", 4), "a" + fffd + "b" + fffd},
      {"a lead byte at the end of the text", "ab\xD0", "ab" + fffd},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.johab), c.utf8) << c.name;
}

TEST(JohabToUtf8, StopsAtTheLengthOrTheTerminator) {
  EXPECT_EQ(convert("abcdef", 3), "abc");
  // A code cut by the length has lost its trail byte.
  EXPECT_EQ(convert("a\xD0\x65", 2), std::string("a") + REPLACEMENT_CHARACTER);
  EXPECT_EQ(convert(std::string("ab\0cd", 5), 5), "ab");
  EXPECT_EQ(convert(""), "");
}

// Every modern syllable, converted to Johab by the C library, comes back as itself.
TEST(JohabToUtf8, EverySyllableComesBack) {
  iconv_t to_johab = iconv_open("JOHAB", "UTF-8");
  if (to_johab == iconv_t(-1)) GTEST_SKIP() << "the C library has no JOHAB converter";
  int wrong = 0;
  for (uint32_t code = 0xAC00; code <= 0xD7A3; ++code) {
    char in[3] = {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)),
                  char(0x80 | (code & 0x3F))};
    char out[4] = {};
    char* in_at = in;
    char* out_at = out;
    size_t in_left = 3, out_left = sizeof out;
    ASSERT_NE(iconv(to_johab, &in_at, &in_left, &out_at, &out_left), size_t(-1)) << code;
    if (convert(std::string(out, 2)) != std::string(in, 3) && ++wrong <= 5) {
      ADD_FAILURE() << "U+" << std::hex << code;
    }
  }
  iconv_close(to_johab);
  EXPECT_EQ(wrong, 0);
}

}  // namespace

namespace {

// The host's screens draw UTF-8 in the game's fonts: every syllable and jamo goes to the Johab
// code that comes back as itself, and what the fonts cannot show becomes '?'.
TEST(Utf8ToJohab, EverySyllableAndJamoGoesThereAndBack) {
  int wrong = 0;
  auto check = [&wrong](char32_t code) {
    std::string utf8 = code < 0x800
                           ? std::string{char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))}
                           : std::string{char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)),
                                         char(0x80 | (code & 0x3F))};
    std::string johab = utf8_to_johab(utf8);
    if ((johab.size() != 2 || convert(johab) != utf8) && ++wrong <= 5) {
      ADD_FAILURE() << "U+" << std::hex << uint32_t(code);
    }
  };
  for (char32_t code = 0xAC00; code <= 0xD7A3; ++code) check(code);
  for (char32_t code = 0x3131; code <= 0x3163; ++code) check(code);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(utf8_to_johab("[가나] Oh!"), "[\x88\x61\x90\x61] Oh!");
  EXPECT_EQ(utf8_to_johab("é\t€\xFF" + std::string(REPLACEMENT_CHARACTER)), "?????");
}

}  // namespace
