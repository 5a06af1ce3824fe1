/*
 * Drives title_menu() with scripted keys and checks the item it returns, the frames it presents
 * and what it tells a text listener. Most tests hand start_keys a script whose "@N" times count
 * presents, run the menu to its end, then read presents() and the screen state. The last test runs
 * one script twice, without and with a listener, to show that listening leaves the frames alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/title_menu.h"
#include "story/text_tap.h"
#include "support/scene_fixture.h"
#include "text/text.h"

namespace {

using TitleMenuTest = SceneTest;

// The 7s are a marker: finding one at (0, 0) afterwards shows the menu returned before drawing
// there.
TEST_F(TitleMenuTest, EnterAlreadyHeldReturnsTheFirstItemWithNothingDrawn) {
  std::memset(back_buffer, 7, FRAME_BYTES);
  keyboard_isr(SCAN_ENTER);
  EXPECT_EQ(title_menu(), MENU_NEW_GAME);
  EXPECT_EQ(presents(), 0);
  EXPECT_EQ(drawn(0, 0), 7);
  EXPECT_FALSE(quit_requested());
}

struct MenuCase {
  const char* name;
  const char* keys;
  int16_t result;
  long presents;
};

TEST_F(TitleMenuTest, ArrowsMoveOncePerMakeCodeWithoutWrapping) {
  // Keys of one pass all count, in order: Down and Up cancel out, and Down with Enter picks item
  // 1. For the held key, 1 + 35 puts the first repeat near present 36, so Enter at 30 finds item 1
  // and Enter at 40 finds item 2.
  const MenuCase cases[] = {
      {"Down then Up within one pass", "repeat off\n@1 press Down\n@1 press Up\n@2 press Enter\n",
       0, 2},
      {"on item 2 Down does nothing and Up moves",
       "repeat off\n@1 press Down\n@2 press Down\n@3 press Down\n@3 press Up\n@4 press Enter\n", 1,
       4},
      {"an arrow and Enter within one pass", "repeat off\n@1 press Down\n@1 press Enter\n", 1, 1},
      {"Up on item 0", "repeat off\n@1 press Up\n@2 press Enter\n", 0, 2},
      {"Down to the last item", "repeat off\n@1 press Down\n@2 press Down\n@3 press Enter\n", 2, 3},
      // A held key repeats 500 ms after its press: 35 presents of 1/70 s.
      {"held Down before its first repeat", "@1 press Down\n@30 press Enter\n", 1, 30},
      {"held Down after its first repeat", "@1 press Down\n@40 press Enter\n", 2, 40},
      {"held Down stays on the last item", "@1 press Down\n@100 press Enter\n", 2, 100},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_keys(c.keys);
    EXPECT_EQ(title_menu(), c.result);
    EXPECT_EQ(presents(), c.presents);
    EXPECT_EQ(text_colour, 112);
    EXPECT_FALSE(quit_requested());
  }
}

// No keys are given here, so the menu must leave by the quit request instead of waiting for an
// Enter that cannot come.
TEST_F(TitleMenuTest, AnEndedScriptEndsTheMenu) {
  testing::internal::CaptureStderr();
  title_menu();
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(presents(), 0);
  EXPECT_NE(messages.find("input script ended"), std::string::npos);
}

}  // namespace

namespace {

// What the tap said of the menu: "items|selection" per change, then "chosen N".
struct MenuLog : TextListener {
  std::vector<std::string> heard;
  void menu_shown(const TappedMenu& menu) override {
    std::string line;
    // Each item ends in a bar, the last one too, so the selection can follow directly.
    for (const std::string& item : menu.items) line += item + "|";
    heard.push_back(line + std::to_string(menu.selected));
  }
  void menu_closed(int16_t chosen) override { heard.push_back("chosen " + std::to_string(chosen)); }
};

// The tap hands out the items without their blanks at the first picture and at each change of
// the selection, and the frames stay those of a menu nobody listens to.
TEST_F(TitleMenuTest, TheTapHandsOutTheItemsAndEachNewSelection) {
  // The third Down finds the last item selected and changes nothing, so the log holds four
  // pictures for five key presses: 0, 1, 2, then 1 after Up.
  const char* const keys =
      "repeat off\n@1 press Down\n@2 press Down\n@3 press Down\n@4 press Up\n"
      "@6 press Enter\n";
  start_keys(keys);
  title_menu();
  const long unheard_presents = presents();
  const uint8_t unheard_corner = drawn(90, 69);

  MenuLog log;
  add_text_listener(&log);
  start_keys(keys);
  EXPECT_EQ(title_menu(), MENU_LOAD);
  // The log is a local of this test, so it leaves the tap before it goes out of scope.
  remove_text_listener(&log);
  const std::string items = "새 게임 시작|불러오기|종료하기|";
  EXPECT_EQ(log.heard, (std::vector<std::string>{items + "0", items + "1", items + "2", items + "1",
                                                 "chosen 1"}));
  EXPECT_EQ(presents(), unheard_presents);
  EXPECT_EQ(drawn(90, 69), unheard_corner);
}

}  // namespace
