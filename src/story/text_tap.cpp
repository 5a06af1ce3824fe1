/*
 * Hands the game's dialogue rows, captions and menus to the registered listeners in the order they
 * were added, each text converted from Johab once for all of them. With no listener the conversion
 * is skipped, but the typing flag and the talk's place are still kept. A row's text goes out
 * before the flag rises, so typing_changed(true) follows the row it belongs to.
 */
#include "story/text_tap.h"

#include <algorithm>
#include <vector>

#include "text/johab_utf8.h"

namespace {

std::vector<TextListener*>& listeners() {
  static std::vector<TextListener*> all;
  return all;
}

bool typing = false;

std::string utf8(const char* johab) {
  return johab_to_utf8(reinterpret_cast<const uint8_t*>(johab));
}

void set_typing(bool now) {
  // Rows that start with no tap_row_typed between them give a single typing_changed(true).
  if (typing == now) return;
  typing = now;
  for (TextListener* listener : listeners()) listener->typing_changed(now);
}

TalkPlace place_now;

}  // namespace

void add_text_listener(TextListener* listener) { listeners().push_back(listener); }

void remove_text_listener(TextListener* listener) {
  auto& all = listeners();
  // Drops every entry of this pointer. Calling it from a callback would invalidate the iterators
  // of the loop making that call.
  all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

bool line_being_typed() { return typing; }

void tap_row_typing(int16_t row, const char* text, const char* speaker) {
  if (!listeners().empty()) {
    TappedRow tapped{utf8(text), utf8(speaker), row};
    for (TextListener* listener : listeners()) listener->row_typed(tapped);
  }
  set_typing(true);
}

void tap_row_typed() { set_typing(false); }

void tap_caption(const char* text) {
  if (listeners().empty()) return;
  std::string shown = utf8(text);
  for (TextListener* listener : listeners()) listener->caption_shown(shown);
}

void tap_menu(const char* const* items, int count, int16_t selected) {
  if (listeners().empty()) return;
  TappedMenu menu{{}, selected};
  for (int i = 0; i < count; ++i) {
    std::string item = utf8(items[i]);
    // "  AB " gives first 2 and last 3, so two characters are kept; an all-blank item becomes
    // empty but keeps its place, so selected still matches.
    const size_t first = item.find_first_not_of(' ');
    item = first == std::string::npos ? ""
                                      : item.substr(first, item.find_last_not_of(' ') - first + 1);
    menu.items.push_back(item);
  }
  for (TextListener* listener : listeners()) listener->menu_shown(menu);
}

void tap_menu_closed(int16_t chosen) {
  for (TextListener* listener : listeners()) listener->menu_closed(chosen);
}

TalkPlace talk_place() { return place_now; }

void tap_talk_place(TalkPlace place) { place_now = place; }
