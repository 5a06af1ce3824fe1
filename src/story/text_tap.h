// A read-only tap of the text the game shows: each dialogue row as its typing starts, with the
// speaker of its section, each caption, and whether a line is being typed right now. The game
// hands the text out and goes on; a listener only looks. It must not draw, present, poll keys
// or change the game's tables, so the frames and their timing stay the same with any listener.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Text in UTF-8 (johab_to_utf8), as the game shows it: a speaker line keeps its "[name]".
struct TappedRow {
  std::string text;
  // The name of the section's last speaker line ("[name] ..."), empty before the first.
  std::string speaker;
  int16_t row;  // 0 to 2 in the panel
};

// The title menu as the game shows it: its items without their padding blanks, in UTF-8.
struct TappedMenu {
  std::vector<std::string> items;
  int16_t selected;
};

class TextListener {
 public:
  virtual ~TextListener() = default;
  virtual void row_typed(const TappedRow&) {}
  virtual void caption_shown(const std::string& /*text*/) {}
  // True from the start of a row's typing until the whole row is shown.
  virtual void typing_changed(bool /*typing*/) {}
  // The title menu at its first picture and at every change of its selection, then the item
  // chosen (or the selection when the run ends at the menu).
  virtual void menu_shown(const TappedMenu&) {}
  virtual void menu_closed(int16_t /*chosen*/) {}
};

// A listener hears everything from its adding until its removal, after the listeners added
// before it.
void add_text_listener(TextListener* listener);
void remove_text_listener(TextListener* listener);
// True while a row is being typed: the presents made now are the typewriter's.
bool line_being_typed();

// Where a talk runs: its section and the line of the scene's script being run (counted from 1);
// section -1 when no talk runs, as between two game-loop frames.
struct TalkPlace {
  int16_t section = -1;
  int line = 0;
};
TalkPlace talk_place();

// What the game calls: the talk's place as each line is run (a nested talk's end gives the
// outer one's back); a row about to be typed (the speaker's name in Johab, without its
// brackets), the end of its typing, a caption about to be presented.
void tap_talk_place(TalkPlace place);
void tap_row_typing(int16_t row, const char* text, const char* speaker);
void tap_row_typed();
void tap_caption(const char* text);
// The menu's items in Johab, about to be presented with this selection; the menu's end.
void tap_menu(const char* const* items, int count, int16_t selected);
void tap_menu_closed(int16_t chosen);
