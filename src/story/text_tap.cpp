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
  if (typing == now) return;
  typing = now;
  for (TextListener* listener : listeners()) listener->typing_changed(now);
}

}  // namespace

void add_text_listener(TextListener* listener) { listeners().push_back(listener); }

void remove_text_listener(TextListener* listener) {
  auto& all = listeners();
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
