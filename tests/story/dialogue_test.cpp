#include <gtest/gtest.h>

#include <cstring>

#include "story/dialogue.h"
#include "support/scene_fixture.h"
#include "text/fonts.h"
#include "text/text.h"

namespace {

constexpr uint8_t GLYPH_COLOUR = 200;

class DialogueTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    write_scene("ROOM", "");
    enter_scene("ROOM");
    std::memcpy(saved_font, latin_font, sizeof saved_font);
    // 'A' becomes a solid 8 x 16 block, drawn flat without shadow.
    std::memset(latin_font + 'A' * 16, 0xFF, 16);
    text_colour = GLYPH_COLOUR, text_gradient = 0, text_shadow = 0;
  }
  void TearDown() override {
    std::memcpy(latin_font, saved_font, sizeof saved_font);
    SceneTest::TearDown();
  }
  static void type(int16_t row, const char* text) {
    type_line(row, reinterpret_cast<const uint8_t*>(text));
  }
  uint8_t saved_font[LATIN_FONT_BYTES];
};

TEST_F(DialogueTest, OpeningThenClosingLeavesTheSceneWithoutAPanel) {
  open_dialogue();
  EXPECT_EQ(presents(), 52);
  // The last opening frame: the band spans x 5 to 316 and has no frame lines yet.
  EXPECT_EQ(shown(5, 140), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shown(316, 194), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shown(4, 140), GROUND_COLOUR);
  EXPECT_EQ(shown(160, 139), GROUND_COLOUR);
  // Left in back_buffer: the empty panel with its three frame lines.
  EXPECT_EQ(drawn(160, 150), SHADED_GROUND_COLOUR);
  EXPECT_EQ(drawn(4, 139), 208);
  EXPECT_EQ(drawn(3, 138), 216);
  EXPECT_EQ(drawn(2, 137), 208);
  EXPECT_EQ(drawn(317, 197), 208);
  EXPECT_EQ(drawn(316, 150), 216);
  EXPECT_EQ(drawn(1, 150), GROUND_COLOUR);

  close_dialogue();
  EXPECT_EQ(presents(), 52 + 42);
  for (int y : {137, 150, 167, 197}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(drawn(160, y), GROUND_COLOUR);
    EXPECT_EQ(drawn(2, y), GROUND_COLOUR);
    EXPECT_EQ(save_buffer[y * FRAME_WIDTH + 160], GROUND_COLOUR);
    EXPECT_EQ(shown(160, y), GROUND_COLOUR);
  }
}

TEST_F(DialogueTest, TypewriterDrawsEachByteLiterallyOneFramePerCharacter) {
  redraw_dialogue();
  type(1, "ab%sA");
  EXPECT_EQ(presents(), 5);
  EXPECT_EQ(key_feed().virtual_ms(), (5 * 25 * 70 + 5 * 1000) / 70)
      << "a 25 ms pause per character";
  // 'A' at byte index 4 of row 1: x = 12 + 32, y = 141 + 17.
  EXPECT_EQ(shown(44, 158), GLYPH_COLOUR);
  EXPECT_EQ(shown(51, 173), GLYPH_COLOUR);
  EXPECT_EQ(shown(43, 158), SHADED_GROUND_COLOUR);
  EXPECT_EQ(shown(52, 158), SHADED_GROUND_COLOUR);
}

TEST_F(DialogueTest, AJohabSyllableIsOneCharacterOfTwoBytes) {
  redraw_dialogue();
  type(0,
       "abcd\x88\x61"
       "A");
  EXPECT_EQ(presents(), 6);
  EXPECT_EQ(shown(60, 141), GLYPH_COLOUR) << "the character after the syllable";
  EXPECT_EQ(shown(59, 150), SHADED_GROUND_COLOUR);

  // A lone lead byte at the end pairs with the terminator.
  type(2, "ab\x88");
  EXPECT_EQ(presents(), 6 + 3);
}

TEST_F(DialogueTest, AKeyCompletesTheLineInTheFrameItArrivesIn) {
  redraw_dialogue();
  // Pressed right after the first character's present: the second character completes it.
  start_keys("repeat off\n@1 press Space\n");
  type(0, "AAAAAAAA");
  EXPECT_EQ(presents(), 2);
  EXPECT_EQ(key_feed().virtual_ms(), (25 * 70 + 2 * 1000) / 70) << "no pause after completing";
  EXPECT_EQ(shown(12 + 8 * 7, 141), GLYPH_COLOUR) << "the whole line is shown";
  EXPECT_NE(last_key, 0);
}

TEST_F(DialogueTest, AKeyPressedBeforeTheLineDoesNotCount) {
  redraw_dialogue();
  keyboard_isr(SCAN_SPACE);
  type(0, "AAAA");
  EXPECT_EQ(presents(), 4);
  keyboard_isr(SCAN_SPACE);
  type(0, "");
  EXPECT_EQ(presents(), 4) << "an empty line presents nothing";
  EXPECT_EQ(last_key, 0) << "and still clears the last key";
}

}  // namespace
