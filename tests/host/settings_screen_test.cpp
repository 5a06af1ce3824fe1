// The settings screen through a stand-in for the option table: rows stepped through their
// values, a key asked for, a folder typed, refusals said, and only what changed saved on Esc.
#include "host/overlays/settings_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class FakeSettings : public SettingsAccess {
 public:
  std::map<std::string, std::string> values = {{"scaling", "integer"},
                                               {"text-speed", "designed"},
                                               {"key-up", "Up"},
                                               {"voice", "false"},
                                               {"screenshots", ""}};
  std::vector<std::vector<std::string>> saved;
  std::string value(const std::string& name) const override {
    auto found = values.find(name);
    return found == values.end() ? "" : found->second;
  }
  bool set(const std::string& name, const std::string& value, std::string& error) override {
    if (value == "Pad B") {
      error = name + ": 'pad b' is no key";
      return false;
    }
    values[name] = value;
    return true;
  }
  bool save(const std::vector<std::string>& names, std::string&) override {
    saved.push_back(names);
    return true;
  }
  const WindowOptions& window() const override { return options; }
  WindowOptions options;
};

OverlayKey in(OverlayInput input, const std::string& name = "", const std::string& text = "") {
  return OverlayKey{input, name, text};
}
const OverlayKey DOWN = in(OverlayInput::DOWN, "Down");
const OverlayKey RIGHT = in(OverlayInput::RIGHT, "Right");
const OverlayKey LEFT = in(OverlayInput::LEFT, "Left");
const OverlayKey ENTER = in(OverlayInput::CHOOSE, "Return");
const OverlayKey ESC = in(OverlayInput::BACK, "Escape");

TEST(SettingsScreen, ChangesGoThroughTheTableAndOnlyThoseAreSaved) {
  FakeSettings settings;
  SettingsScreen screen(settings);
  EXPECT_TRUE(screen.handle(RIGHT));  // scaling: integer -> sharp
  EXPECT_TRUE(screen.handle(RIGHT));  // -> smooth
  EXPECT_TRUE(screen.handle(RIGHT));  // -> integer again, round the list
  EXPECT_TRUE(screen.handle(LEFT));   // -> smooth
  EXPECT_EQ(settings.values["scaling"], "smooth");
  screen.handle(DOWN);
  screen.handle(DOWN);
  screen.handle(ENTER);  // text speed: designed -> fast
  EXPECT_EQ(settings.values["text-speed"], "fast");
  // Up's row asks for the key; Esc keeps the one there is, a key becomes it.
  for (int i = 0; i < 3; ++i) screen.handle(DOWN);
  screen.handle(ENTER);
  screen.handle(ESC);
  EXPECT_EQ(settings.values["key-up"], "Up");
  screen.handle(ENTER);
  screen.handle(in(OverlayInput::OTHER, "W"));
  screen.handle(in(OverlayInput::OTHER, "", "w"));  // the typing that comes with the key
  EXPECT_EQ(settings.values["key-up"], "W");
  // A key the table refuses leaves the row as it was.
  screen.handle(ENTER);
  screen.handle(in(OverlayInput::BACK, "Pad B"));
  EXPECT_EQ(settings.values["key-up"], "W");
  // The voice is a choice, the language a code typed for the next start.
  for (int i = 0; i < 20; ++i) screen.handle(DOWN);
  screen.handle(LEFT);  // the folder, the last row: no choices, nothing changes
  for (int i = 0; i < 2; ++i) screen.handle(in(OverlayInput::UP, "Up"));
  screen.handle(RIGHT);
  EXPECT_EQ(settings.values["voice"], "true");
  screen.handle(DOWN);
  screen.handle(ENTER);
  for (const char* typed : {"e", "n"}) screen.handle(in(OverlayInput::OTHER, "", typed));
  screen.handle(ENTER);
  EXPECT_EQ(settings.values["language"], "en");
  // The folder is typed: Backspace takes back a whole character, Enter sets it.
  screen.handle(DOWN);
  screen.handle(ENTER);
  for (const char* typed : {"/", "p", "i", "c", "é"})
    screen.handle(in(OverlayInput::OTHER, "", typed));
  screen.handle(in(OverlayInput::BACK, "Backspace"));
  screen.handle(in(OverlayInput::CHOOSE, "Space", " "));
  screen.handle(ENTER);
  EXPECT_EQ(settings.values["screenshots"], "/pic ");
  EXPECT_FALSE(screen.handle(ESC));
  ASSERT_EQ(settings.saved.size(), 1u);
  EXPECT_EQ(settings.saved[0], (std::vector<std::string>{"scaling", "text-speed", "key-up", "voice",
                                                         "language", "screenshots"}));
}

TEST(SettingsScreen, NothingChangedSavesNothing) {
  FakeSettings settings;
  SettingsScreen screen(settings);
  screen.handle(DOWN);
  EXPECT_FALSE(screen.handle(ESC));
  EXPECT_TRUE(settings.saved.empty());
}

}  // namespace
