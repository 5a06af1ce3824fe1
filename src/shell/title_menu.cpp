#include "shell/title_menu.h"

#include <cstring>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "shell/title_picture.h"
#include "story/text_tap.h"
#include "text/text.h"
#include "video/frames.h"

namespace {

constexpr int TITLE_ITEM_COUNT = 3;
constexpr int TITLE_ITEM_BYTES = 20;  // 18 bytes of text and two zero bytes

// Johab; each item is 144 pixels wide, so the column lines up from x = 90 to x = 233.
// clang-format off
const uint8_t title_items[TITLE_ITEM_COUNT][TITLE_ITEM_BYTES] = {
    // "   새 게임 시작   ": start a new game
    {' ', ' ', ' ', 0xAC, 0x81, ' ', 0x89, 0x41, 0xB7, 0xB1, ' ', 0xAF, 0xA1, 0xB8, 0x62, ' ', ' ', ' ', 0, 0},
    // "     불러오기     ": load
    {' ', ' ', ' ', ' ', ' ', 0xA6, 0x89, 0x9C, 0xE1, 0xB5, 0xA1, 0x8B, 0xA1, ' ', ' ', ' ', ' ', ' ', 0, 0},
    // "     종료하기     ": quit
    {' ', ' ', ' ', ' ', ' ', 0xB9, 0xB7, 0x9E, 0x61, 0xD0, 0x61, 0x8B, 0xA1, ' ', ' ', ' ', ' ', ' ', 0, 0},
};
// clang-format on

constexpr int16_t ITEM_X = 90;
constexpr int16_t FIRST_ITEM_Y = 50;
constexpr int16_t ITEM_SPACING = 19;
constexpr uint8_t ITEM_COLOUR = 136;
constexpr uint8_t SELECTED_COLOUR = 112;

void draw_item(const uint8_t (&items)[TITLE_ITEM_COUNT][TITLE_ITEM_BYTES], int16_t i) {
  text_printf(ITEM_X, int16_t(FIRST_ITEM_Y + ITEM_SPACING * i), "%s",
              reinterpret_cast<const char*>(items[i]));
}

}  // namespace

int16_t title_menu() {
  uint8_t items[TITLE_ITEM_COUNT][TITLE_ITEM_BYTES];
  std::memcpy(items, title_items, sizeof items);
  int16_t selected = MENU_NEW_GAME;
  int16_t tapped = -1;  // the selection the text tap last handed out
  // Keys are cleared at every pass, so an arrow moves the selection once per make code.
  while (!key_is_down(SCAN_ENTER)) {
    note_loop_pass(LoopWaits::NONE);
    if (quit_requested()) break;
    clear_keys();
    text_colour = ITEM_COLOUR;
    if (!draw_title_picture()) clear_back_buffer(0);
    for (int16_t i = 0; i < TITLE_ITEM_COUNT; ++i) draw_item(items, i);
    text_colour = SELECTED_COLOUR;
    draw_item(items, selected);
    if (selected != tapped) {
      const char* texts[TITLE_ITEM_COUNT];
      for (int i = 0; i < TITLE_ITEM_COUNT; ++i) texts[i] = reinterpret_cast<const char*>(items[i]);
      tap_menu(texts, TITLE_ITEM_COUNT, selected);
      tapped = selected;
    }
    present_frame();
    if (key_is_down(SCAN_DOWN) && selected < TITLE_ITEM_COUNT - 1) ++selected;
    if (key_is_down(SCAN_UP) && selected > 0) --selected;
  }
  tap_menu_closed(selected);
  return selected;
}
