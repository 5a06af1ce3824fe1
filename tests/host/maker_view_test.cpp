// The maker's view over the presented copy: the state in lines at the top, in the game's Latin
// font in the palette's darkest and brightest colours; the last build's error at the bottom;
// the attribute code of each cell over the map on demand; nothing else of the picture touched.
#include "host/overlays/maker_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "support/game_reset.h"
#include "text/fonts.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/scene.h"

namespace {

constexpr uint8_t PICTURE = 77;  // what the game drew
constexpr uint8_t DARK = 17;
constexpr uint8_t BRIGHT = 200;
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;

class MakerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    std::memcpy(saved_font_, latin_font, sizeof saved_font_);
    // Every glyph a pattern of its own (7 is odd, so row 0 tells them all apart).
    for (int c = 0; c < 256; ++c) {
      for (int row = 0; row < GLYPH_HEIGHT; ++row)
        latin_font[GLYPH_HEIGHT * c + row] = uint8_t(c * 7 + row * 13);
    }
    for (int colour = 0; colour < 256; ++colour) {
      const uint8_t level = colour == DARK ? 0 : colour == BRIGHT ? 63 : 30;
      for (int part = 0; part < 3; ++part) dac_[3 * colour + part] = level;
    }
    set_maker_view(true);
    set_attribute_codes_shown(false);
    set_build_error("");
  }
  void TearDown() override {
    std::memcpy(latin_font, saved_font_, sizeof saved_font_);
    set_maker_view(false);
    set_attribute_codes_shown(false);
    set_build_error("");
    delete[] tile_layer;
    delete[] attr_layer;
    tile_layer = attr_layer = nullptr;
    map_width = map_height = 0;
  }

  std::vector<uint8_t> drawn() const {
    std::vector<uint8_t> picture(DISPLAY_BYTES, PICTURE);
    draw_maker_view(picture.data(), dac_);
    return picture;
  }

  // The character whose glyph fills the box at x, y in the view's inks; 0 for none.
  static char glyph_at(const std::vector<uint8_t>& picture, int x, int y) {
    for (int c = 1; c < 128; ++c) {
      bool same = true;
      for (int row = 0; row < GLYPH_HEIGHT && same; ++row) {
        for (int column = 0; column < GLYPH_WIDTH && same; ++column) {
          const bool ink = latin_font[GLYPH_HEIGHT * c + row] & (0x80 >> column);
          same = picture[(y + row) * DISPLAY_WIDTH + x + column] == (ink ? BRIGHT : DARK);
        }
      }
      if (same) return char(c);
    }
    return 0;
  }
  // A text line drawn from the left edge at row y, up to the first box that is none.
  static std::string line_at(const std::vector<uint8_t>& picture, int y) {
    std::string text;
    for (int x = 0; x < DISPLAY_WIDTH; x += GLYPH_WIDTH) {
      const char c = glyph_at(picture, x, y);
      if (!c) break;
      text += c;
    }
    return text;
  }
  // Whether the rows from first to end are the game's picture, as they were.
  static bool untouched(const std::vector<uint8_t>& picture, int first, int end) {
    for (int i = first * DISPLAY_WIDTH; i < end * DISPLAY_WIDTH; ++i) {
      if (picture[i] != PICTURE) return false;
    }
    return true;
  }
  // A map of 30 x 20 cells, every attribute code 0 but those given.
  static void make_map(std::vector<std::pair<int, uint8_t>> codes) {
    map_width = 30;
    map_height = 20;
    tile_layer = new uint8_t[30 * 20]();
    attr_layer = new uint8_t[30 * 20]();
    for (auto [cell, code] : codes) attr_layer[cell] = code;
  }

  uint8_t dac_[768] = {};
  uint8_t saved_font_[sizeof latin_font] = {};
};

TEST_F(MakerViewTest, DrawsTheStateInLinesAtTheTopAndNothingBelow) {
  std::strcpy(current_map, "VILLAGE");
  actors[0].x = 5 * CELL_SIZE + 8;
  actors[0].y = 7 * CELL_SIZE + 4;
  actors[0].talk_section = 3;  // the player's record keeps the actor last touched
  flags[12] = flags[3] = flags[499] = 1;
  tap_talk_place({2, 14});
  std::vector<uint8_t> picture = drawn();
  EXPECT_EQ(line_at(picture, 0), "VILLAGE cell 5,7 touched 3");
  EXPECT_EQ(line_at(picture, 16), "flags 3 12 499");
  EXPECT_EQ(line_at(picture, 32), "talk section 2 line 14");
  // Each line's boxes end with its text.
  EXPECT_EQ(picture[26 * GLYPH_WIDTH], PICTURE);
  EXPECT_EQ(picture[16 * DISPLAY_WIDTH + 14 * GLYPH_WIDTH], PICTURE);
  EXPECT_TRUE(untouched(picture, 48, DISPLAY_HEIGHT));

  // Between talks, no flag set, or more flags than a line shows.
  tap_talk_place({});
  flags[12] = flags[3] = flags[499] = 0;
  picture = drawn();
  EXPECT_EQ(line_at(picture, 16), "flags none");
  EXPECT_EQ(line_at(picture, 32), "no talk");
  for (int flag = 100; flag < 120; ++flag) flags[flag] = 1;
  // Sixteen of them, the line wrapped at the screen's 40 columns.
  picture = drawn();
  EXPECT_EQ(line_at(picture, 16), "flags 100 101 102 103 104 105 106 107 10");
  EXPECT_EQ(line_at(picture, 32), "8 109 110 111 112 113 114 115 ...");
  EXPECT_EQ(line_at(picture, 48), "no talk");
  EXPECT_TRUE(untouched(picture, 64, DISPLAY_HEIGHT));
}

TEST_F(MakerViewTest, ABuildErrorStandsAtTheBottomInAtMostFiveLines) {
  set_build_error("BLANK.txt:3:1: \xE2\x80\x9C cannot be drawn");
  std::vector<uint8_t> picture = drawn();
  EXPECT_EQ(line_at(picture, DISPLAY_HEIGHT - GLYPH_HEIGHT), "BLANK.txt:3:1: ? cannot be drawn");
  EXPECT_TRUE(untouched(picture, 48, DISPLAY_HEIGHT - GLYPH_HEIGHT));

  // A long line wraps at the screen's width; past five lines the rest is left out.
  const std::string long_line(45, 'x');
  set_build_error(long_line + "\nb\nc\nd\ne\nf");
  picture = drawn();
  const int top = DISPLAY_HEIGHT - 5 * GLYPH_HEIGHT;
  EXPECT_EQ(line_at(picture, top), std::string(40, 'x'));
  EXPECT_EQ(line_at(picture, top + 16), "xxxxx");
  EXPECT_EQ(line_at(picture, top + 64), "d");
  EXPECT_TRUE(untouched(picture, 48, top));

  set_build_error("");
  EXPECT_TRUE(untouched(drawn(), 48, DISPLAY_HEIGHT));
}

TEST_F(MakerViewTest, CodesStandOverTheirCellsWhereTheCameraShowsThem) {
  // Cell (4, 7) solid, (5, 7) under an overlay, (6, 7) a code past 9, (1, 1) off the screen.
  make_map({{7 * 30 + 4, 1}, {7 * 30 + 5, 4}, {7 * 30 + 6, 12}, {1 * 30 + 1, 1}});
  camera_x = 2 * CELL_SIZE;
  camera_y = 2 * CELL_SIZE;
  EXPECT_TRUE(untouched(drawn(), 48, DISPLAY_HEIGHT)) << "codes off";

  set_attribute_codes_shown(true);
  std::vector<uint8_t> picture = drawn();
  const int y = (7 - 2) * CELL_SIZE;
  EXPECT_EQ(glyph_at(picture, (4 - 2) * CELL_SIZE + 4, y), '1');
  EXPECT_EQ(glyph_at(picture, (5 - 2) * CELL_SIZE + 4, y), '4');
  EXPECT_EQ(glyph_at(picture, (6 - 2) * CELL_SIZE + 4, y), '+');
  // Nothing else: each code's box is 8 of its cell's 16 columns, a code 0 draws none.
  std::vector<uint8_t> expected(DISPLAY_BYTES, PICTURE);
  for (int column = 4; column <= 6; ++column) {
    for (int row = 0; row < GLYPH_HEIGHT; ++row)
      std::memcpy(&expected[(y + row) * DISPLAY_WIDTH + (column - 2) * CELL_SIZE + 4],
                  &picture[(y + row) * DISPLAY_WIDTH + (column - 2) * CELL_SIZE + 4], GLYPH_WIDTH);
  }
  std::memcpy(expected.data(), picture.data(), 48 * DISPLAY_WIDTH);  // the state lines
  EXPECT_EQ(picture, expected);

  // Moved with the camera, by the pixel.
  camera_x = 2 * CELL_SIZE + 3;
  EXPECT_EQ(glyph_at(drawn(), (4 - 2) * CELL_SIZE + 1, y), '1');
}

TEST_F(MakerViewTest, OutsideLivePlayNothingIsDrawn) {
  set_maker_view(false);
  set_build_error("BLANK.txt:3: broken");
  set_attribute_codes_shown(true);
  make_map({{0, 1}});
  EXPECT_TRUE(untouched(drawn(), 0, DISPLAY_HEIGHT));
}

}  // namespace
