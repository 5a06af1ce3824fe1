// The voice speaks each part of a row in a voice of its language.
#include "host/voice/language_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens the parts into one string, each as language, colon, text and bar, so a single
// comparison checks their number, order, language and wording.
std::string parts_of(const std::string& text) {
  std::string out;
  for (const LanguagePart& part : language_parts(text))
    out += std::string(part.language) + ":" + part.text + "|";
  return out;
}

// Square brackets are dropped from the spoken text. Marks that come before any letter join the
// first part, since none precedes them, and text with no letters gives no parts at all.
TEST(LanguageParts, HangulIsKoreanLatinIsEnglishAndMarksStayWithThePartBefore) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"바람이 잔잔한 어느 봄날 아침.", "ko:바람이 잔잔한 어느 봄날 아침.|"},
      {"One calm morning in spring,", "en:One calm morning in spring,|"},
      {"개굴개굴 노래해. Ribbit, ribbit!", "ko:개굴개굴 노래해.|en:Ribbit, ribbit!|"},
      {"[가나] 어머, 여행자님이시네요?", "ko:가나 어머, 여행자님이시네요?|"},
      {"[가나] Oh my, hello there!", "ko:가나|en:Oh my, hello there!|"},
      {"제1장 바람 마을 Baram Village", "ko:제1장 바람 마을|en:Baram Village|"},
      {"...  \"Hi\"", "en:...  \"Hi\"|"},
      {"1234 !?", ""},
      {"", ""},
      {"ㄱ and ㅏ", "ko:ㄱ|en:and|ko:ㅏ|"},
  };
  for (const auto& c : cases) EXPECT_EQ(parts_of(c.text), c.parts) << c.text;
}

}  // namespace
