// The settings a player changes while playing, one row each, for the window's settings screen
// and the page's settings panel alike: both show these rows, and both change a row only through
// the option table (host/program/options.h).
#pragma once
#include <string>
#include <vector>

struct SettingRow {
  enum class Kind {
    CHOICES,  // one of the choices, in turn
    KEY,      // one key, asked for ("press the key for Up")
    TEXT,     // typed
  };
  std::string name;   // the setting's name in the option table
  std::string label;  // as the screen and the panel show it
  Kind kind;
  std::vector<std::string> choices;
  // The page shows it too: what a browser page can do (its picture, its text, its keys and
  // pads), not the desktop's voice, a folder or the next start's language.
  bool page;
};

const std::vector<SettingRow>& setting_rows();
