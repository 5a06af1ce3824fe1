/*
 * Runs the settings screen as a small state machine with two modes: moving through the rows, and
 * asking for a key or text for the selected row. Each press goes through handle, which changes
 * values by way of change, and draw then reads the values back from SettingsAccess, so the screen
 * shows what the option table holds. A change counts at once, but the settings file is written
 * only on leaving, from the names gathered in changed_.
 */
#include "host/overlays/settings_screen.h"

#include <algorithm>
#include <cctype>

#include "host/overlays/overlay_drawing.h"
#include "host/overlays/settings_rows.h"
#include "platform/platform.h"

namespace {

constexpr int MARGIN = 8;
constexpr int TOP = 22;
constexpr int ROW_HEIGHT = 16;
constexpr int VISIBLE_ROWS = 9;
constexpr int LABEL_BYTES = 16;
constexpr int VALUE_X = MARGIN + 8 * (LABEL_BYTES + 1);
// On a display 320 wide, values start at 144, after 16 label cells and one blank, and 21 bytes fit
// before the right margin.
constexpr int VALUE_BYTES = (DISPLAY_WIDTH - VALUE_X - MARGIN) / 8;

}  // namespace

SettingsScreen::SettingsScreen(SettingsAccess& access) : access_(access), rows_(setting_rows()) {}

void SettingsScreen::change(const SettingRow& row, const std::string& value) {
  std::string error;
  if (!access_.set(row.name, value, error)) {
    said_ = error;
    return;
  }
  said_.clear();
  // Each name is listed once, at its first change, however often the row is changed after that. A
  // refused value never gets here, so it is not saved.
  if (std::find(changed_.begin(), changed_.end(), row.name) == changed_.end()) {
    changed_.push_back(row.name);
  }
}

// The next or the previous of the row's values, from the one it has.
void SettingsScreen::step(const SettingRow& row, int by) {
  const std::vector<std::string>& choices = row.choices;
  std::string now = access_.value(row.name);
  // Case is ignored, so a value written as "True" still finds the choice "true".
  auto found = std::find_if(choices.begin(), choices.end(), [&now](const std::string& choice) {
    return now.size() == choice.size() &&
           std::equal(now.begin(), now.end(), choice.begin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  });
  // A value that is not among the choices starts at -by, so a step either way lands on the first
  // choice.
  int at = found == choices.end() ? -by : int(found - choices.begin());
  int count = int(choices.size());
  // Adding count before the second remainder keeps the index from going negative: from 0 of 3
  // choices, a step of -1 gives 2, the last one.
  change(row, choices[size_t(((at + by) % count + count) % count)]);
}

bool SettingsScreen::handle(const OverlayKey& key) {
  const SettingRow& row = rows_[selected_];
  // While a row is asking, every press belongs to it, so arrows and Esc do not move the selection
  // or close the screen.
  if (asking_) {
    if (row.kind == SettingRow::Kind::KEY) {
      // The key pressed is the key: Esc gives the row up instead.
      if (key.name.empty() && !key.text.empty()) return true;  // the typing of the same key
      asking_ = false;
      if (key.name != "Escape") change(row, key.name);
      return true;
    }
    if (key.name == "Backspace") {
      // One byte of UTF-8 text at a time, then the rest of its character.
      while (!typed_.empty() && (uint8_t(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
      // This removes the lead byte, or a plain ASCII character, once the loop has taken the
      // continuation bytes: for C3 A9 the loop drops A9 and this line C3.
      if (!typed_.empty()) typed_.pop_back();
    } else if (key.name == "Escape") {
      asking_ = false;
    } else if (key.name == "Return" || key.name == "Keypad Enter") {
      asking_ = false;
      change(row, typed_);
    } else {
      typed_ += key.text;
    }
    return true;
  }
  switch (key.input) {
    case OverlayInput::UP:
      if (selected_ > 0) --selected_;
      break;
    case OverlayInput::DOWN:
      if (selected_ + 1 < rows_.size()) ++selected_;
      break;
    case OverlayInput::LEFT:
    case OverlayInput::RIGHT:
      if (!row.choices.empty()) step(row, key.input == OverlayInput::LEFT ? -1 : 1);
      break;
    case OverlayInput::CHOOSE:
      if (!row.choices.empty()) {
        step(row, 1);
      } else {
        asking_ = true;
        // Typing starts from the present value, so a folder can be edited instead of written anew;
        // Esc drops the edit because typed_ is filled again here.
        typed_ = access_.value(row.name);
      }
      break;
    case OverlayInput::BACK: {
      // With nothing changed the screen closes without touching the file.
      if (changed_.empty()) return false;
      std::string error;
      if (!access_.save(changed_, error)) {
        // Said once on the screen; the next Esc leaves all the same.
        if (said_ != error) {
          // The message is kept in said_, so the same error at the next Esc compares equal and
          // lets the screen close. A successful change in between clears it, and the error is then
          // shown again.
          said_ = error;
          return true;
        }
      }
      return false;
    }
    default: break;
  }
  // These two lines keep the selected row among the nine visible: moving down to row 9 with top_
  // at 0 makes top_ 1, and moving above top_ pulls it up.
  top_ = std::min(top_, selected_);
  if (selected_ >= top_ + VISIBLE_ROWS) top_ = selected_ - VISIBLE_ROWS + 1;
  return true;
}

void SettingsScreen::draw(uint8_t* picture, const uint8_t* dac) const {
  OverlayColours colours = overlay_colours(dac);
  darken_picture(picture, colours);
  draw_text(picture, MARGIN, 2, "Settings", colours.middle, colours.dark);
  for (size_t i = top_; i < rows_.size() && i < top_ + VISIBLE_ROWS; ++i) {
    const SettingRow& row = rows_[i];
    int y = TOP + ROW_HEIGHT * int(i - top_);
    bool selected = i == selected_;
    if (selected)
      fill_box(picture, MARGIN - 2, y, DISPLAY_WIDTH - 2 * MARGIN + 4, ROW_HEIGHT, colours.middle);
    draw_text(picture, MARGIN, y, row.label, colours.bright, colours.dark, LABEL_BYTES);
    std::string value = access_.value(row.name);
    if (selected && asking_) {
      value = row.kind == SettingRow::Kind::KEY ? "press the key for " + row.label : typed_ + "_";
    }
    draw_text(picture, VALUE_X, y, value.empty() ? "(none)" : value, colours.bright, colours.dark,
              VALUE_BYTES);
  }
  // A refusal or a file error takes the line before any hint. The 38 bytes allowed are the width
  // between the margins, which the longest hint fills exactly.
  std::string bottom =
      !said_.empty() ? said_
      : asking_      ? (rows_[selected_].kind == SettingRow::Kind::KEY ? "Esc: keep the key"
                                                                       : "Enter: done, Esc: keep")
                     : "Enter or Left/Right: change, Esc: done";
  draw_text(picture, MARGIN, TOP + ROW_HEIGHT * VISIBLE_ROWS + 4, bottom, colours.middle,
            colours.dark, 38);
}
