/*
 * Holds the fixed table of settings that can be changed during play. The order here is the order
 * of the rows on the settings screen, which walks the table by index. The screen passes a row's
 * name and one of its choices straight to the option table, so both must be spelled as that table
 * accepts them.
 */
#include "host/overlays/settings_rows.h"

namespace {

using Kind = SettingRow::Kind;
constexpr bool ON_THE_PAGE = true;
constexpr bool WINDOW_ONLY = false;

const std::vector<std::string> PAD_ACTIONS = {
    "Space", "Enter", "Backspace", "Esc", "Up", "Down", "Left", "Right", "save", "backlog", "none"};

}  // namespace

// Built at the first call and shared by all later ones. It copies PAD_ACTIONS, so the first call
// must not come from another file's static initialiser, which may run before that list exists.
// Rows of kind KEY and TEXT leave their choices empty, and the settings screen tells by this that
// it must ask for a value.
const std::vector<SettingRow>& setting_rows() {
  static const std::vector<SettingRow> rows = {
      {"scaling", "Scaling", Kind::CHOICES, {"integer", "sharp", "smooth"}, ON_THE_PAGE},
      {"fullscreen", "Fullscreen", Kind::CHOICES, {"false", "true"}, ON_THE_PAGE},
      {"text-speed", "Text speed", Kind::CHOICES, {"designed", "fast", "instant"}, ON_THE_PAGE},
      {"auto-page", "Auto page (ms)", Kind::CHOICES, {"0", "2000", "4000", "8000"}, ON_THE_PAGE},
      {"backlog-key", "Backlog key", Kind::KEY, {}, ON_THE_PAGE},
      {"key-up", "Up", Kind::KEY, {}, ON_THE_PAGE},
      {"key-down", "Down", Kind::KEY, {}, ON_THE_PAGE},
      {"key-left", "Left", Kind::KEY, {}, ON_THE_PAGE},
      {"key-right", "Right", Kind::KEY, {}, ON_THE_PAGE},
      {"key-space", "Space (talk)", Kind::KEY, {}, ON_THE_PAGE},
      {"key-enter", "Enter", Kind::KEY, {}, ON_THE_PAGE},
      {"key-backspace", "Backspace", Kind::KEY, {}, ON_THE_PAGE},
      {"pad-a", "Pad A", Kind::CHOICES, PAD_ACTIONS, ON_THE_PAGE},
      {"pad-b", "Pad B", Kind::CHOICES, PAD_ACTIONS, ON_THE_PAGE},
      {"pad-x", "Pad X", Kind::CHOICES, PAD_ACTIONS, ON_THE_PAGE},
      {"pad-y", "Pad Y", Kind::CHOICES, PAD_ACTIONS, ON_THE_PAGE},
      {"pad-start", "Pad Start", Kind::CHOICES, PAD_ACTIONS, ON_THE_PAGE},
      {"voice", "Voice", Kind::CHOICES, {"false", "true"}, WINDOW_ONLY},
      // The game's lines take a language at start-up, so this counts from the next one.
      {"language", "Language (next start)", Kind::TEXT, {}, WINDOW_ONLY},
      {"screenshots", "Pictures folder", Kind::TEXT, {}, WINDOW_ONLY},
  };
  return rows;
}
