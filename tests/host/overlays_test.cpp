// The host's screens over the picture: the slot picker's choices and the game's name beside the
// chosen save, and the backlog's rows in the order they were said, scrolling, in the game's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/overlays/backlog.h"
#include "host/overlays/overlay_drawing.h"
#include "host/storage/game_name.h"
#include "host/storage/slot_picker.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "video/palette.h"

namespace {

OverlayKey key(OverlayInput input, const std::string& name = "") {
  return OverlayKey{input, name, ""};
}

std::vector<SlotEntry> slots_used(std::vector<int> used) {
  std::vector<SlotEntry> slots;
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    bool is_used = std::count(used.begin(), used.end(), slot) > 0;
    slots.push_back({slot, is_used, SlotAbout()});
  }
  return slots;
}

// What a picker chooses after these inputs.
int choice(PickerPurpose purpose, std::vector<int> used, std::vector<OverlayInput> inputs) {
  SlotPicker picker(purpose, slots_used(std::move(used)), "");
  for (OverlayInput input : inputs) {
    if (!picker.handle(key(input))) break;
  }
  return picker.chosen();
}

TEST(SlotPicker, OffersTheSlotsItsPurposeCanTake) {
  using I = OverlayInput;
  struct Case {
    const char* what;
    PickerPurpose purpose;
    std::vector<int> used;
    std::vector<OverlayInput> inputs;
    int chosen;
  } cases[] = {
      {"a save starts on the first empty slot", PickerPurpose::SAVE, {1, 2}, {I::CHOOSE}, 3},
      {"a save never takes the quick slot", PickerPurpose::SAVE, {}, {I::UP, I::CHOOSE}, 1},
      {"a save may write over a used slot", PickerPurpose::SAVE, {1, 2}, {I::UP, I::CHOOSE}, 2},
      {"the list ends at slot 9",
       PickerPurpose::SAVE,
       {},
       {I::PAGE_DOWN, I::DOWN, I::DOWN, I::DOWN, I::DOWN, I::DOWN, I::DOWN, I::DOWN, I::DOWN,
        I::DOWN, I::CHOOSE},
       9},
      {"a load moves over the empty slots",
       PickerPurpose::LOAD,
       {0, 4, 7},
       {I::DOWN, I::CHOOSE},
       4},
      {"a load starts on the first used slot", PickerPurpose::LOAD, {2, 5}, {I::CHOOSE}, 2},
      {"and stops at the last", PickerPurpose::LOAD, {2, 5}, {I::DOWN, I::DOWN, I::CHOOSE}, 5},
      {"Esc chooses nothing", PickerPurpose::LOAD, {2, 5}, {I::DOWN, I::BACK}, NO_CHOICE},
      {"nothing to load, nothing chosen", PickerPurpose::LOAD, {}, {I::CHOOSE, I::BACK}, NO_CHOICE},
  };
  for (const Case& c : cases) EXPECT_EQ(choice(c.purpose, c.used, c.inputs), c.chosen) << c.what;
}

// Every glyph a pattern of its own, so each text draws differently; shading keeps colours.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_font, latin_font, sizeof saved_font);
    std::memcpy(saved_shade, shade_table, sizeof saved_shade);
    for (int b = 0; b < 256; ++b) {
      for (int row = 0; row < 16; ++row) latin_font[16 * b + row] = uint8_t(b * 7 + row * 13);
    }
    for (int c = 0; c < 256; ++c) shade_table[c] = uint8_t(c);
    for (int c = 0; c < 256; ++c) dac[3 * c] = dac[3 * c + 1] = dac[3 * c + 2] = uint8_t(c / 4);
  }
  void TearDown() override {
    std::memcpy(latin_font, saved_font, sizeof saved_font);
    std::memcpy(saved_shade, shade_table, sizeof saved_shade);
  }

  uint8_t saved_font[LATIN_FONT_BYTES];
  uint8_t saved_shade[256];
  uint8_t dac[DAC_BYTES] = {};
};

using SlotPickerDrawing = DrawingTest;

// The name is drawn under the chosen save's scene, in the middle colour, and nothing else of the
// picture depends on it; an empty slot shows no name.
TEST_F(SlotPickerDrawing, DrawsTheGameNameBesideTheChosenSave) {
  std::vector<SlotEntry> slots = slots_used({1});
  slots[1].about.scene = "field";
  slots[1].about.date = "2026-12-31 23:59";
  auto drawn = [&](PickerPurpose purpose, const std::string& name) {
    std::vector<uint8_t> picture(DISPLAY_BYTES, 0);
    SlotPicker(purpose, slots, name).draw(picture.data(), dac);
    return picture;
  };
  std::vector<uint8_t> expected = drawn(PickerPurpose::LOAD, "");
  OverlayColours colours = overlay_colours(dac);
  draw_text(expected.data(), 176, 28 + 110, "Baram Village", colours.middle, colours.dark, 17);
  ASSERT_NE(expected, drawn(PickerPurpose::LOAD, ""));
  EXPECT_EQ(drawn(PickerPurpose::LOAD, "Baram Village"), expected);
  // A save starts on the first empty slot, which has no game in it yet.
  EXPECT_EQ(drawn(PickerPurpose::SAVE, "Baram Village"), drawn(PickerPurpose::SAVE, ""));
}

// The declared name, else the data folder's own (with or without its slash), else "rpg".
TEST(GameName, IsTheDeclaredNameElseTheDataFolders) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("Lantern Path"));
  std::filesystem::create_directory(dir.file("plain"));
  dir.write("Lantern Path/GAME.TXT", std::string("name = The Lantern Path\n"));
  struct Case {
    std::string folder, name;
  } cases[] = {
      {dir.file("Lantern Path"), "The Lantern Path"},
      {dir.file("plain"), "plain"},
      {dir.file("plain") + "/", "plain"},
      {"/", "rpg"},
  };
  for (const Case& c : cases) {
    set_data_folder(c.folder);
    EXPECT_EQ(game_name(), c.name) << c.folder;
  }
  set_data_folder(".");
}

class BacklogTest : public DrawingTest {
 protected:
  void say(Backlog& backlog, const std::string& text, const std::string& speaker = "") {
    backlog.row_typed(TappedRow{text, speaker, 0});
  }
  // The view's picture, and a picture with these lines drawn where the view draws its rows, the
  // lines numbered in dim (captions, speakers' names) in the middle colour.
  bool shows(const BacklogView& view, const std::vector<std::string>& lines,
             std::vector<size_t> dim = {}) {
    std::vector<uint8_t> drawn(DISPLAY_BYTES, 0), expected(DISPLAY_BYTES, 0);
    view.draw(drawn.data(), dac);
    OverlayColours colours = overlay_colours(dac);
    for (size_t i = 0; i < lines.size(); ++i) {
      bool dimmed = std::count(dim.begin(), dim.end(), i) > 0;
      draw_text(expected.data(), 8, 22 + 17 * int(i), lines[i],
                dimmed ? colours.middle : colours.bright, colours.dark);
    }
    // Only the rows below the heading are compared.
    return std::equal(drawn.begin() + 22 * DISPLAY_WIDTH, drawn.end(),
                      expected.begin() + 22 * DISPLAY_WIDTH);
  }
};

TEST_F(BacklogTest, ShowsTheLastRowsInOrderAndScrollsBack) {
  Backlog backlog;
  for (int i = 1; i <= 14; ++i) say(backlog, "row " + std::to_string(i));
  BacklogView view(backlog, "F7");
  std::vector<std::string> last;
  for (int i = 5; i <= 14; ++i) last.push_back("row " + std::to_string(i));
  EXPECT_TRUE(shows(view, last));
  // Two rows back; then Page Up stops at the oldest.
  EXPECT_TRUE(view.handle(key(OverlayInput::UP)));
  EXPECT_TRUE(view.handle(key(OverlayInput::UP)));
  last.pop_back();
  last.pop_back();
  last.insert(last.begin(), {"row 3", "row 4"});
  EXPECT_TRUE(shows(view, last));
  EXPECT_TRUE(view.handle(key(OverlayInput::PAGE_UP)));
  last.resize(last.size() - 2);
  last.insert(last.begin(), {"row 1", "row 2"});
  EXPECT_TRUE(shows(view, last));
  // Its own key, Esc and Enter close it; another key does not.
  EXPECT_TRUE(view.handle(key(OverlayInput::OTHER, "F8")));
  EXPECT_FALSE(view.handle(key(OverlayInput::OTHER, "F7")));
  EXPECT_FALSE(view.handle(key(OverlayInput::BACK)));
}

TEST_F(BacklogTest, KeepsTheLastFewHundredAndNamesEachSpeakerOnce) {
  Backlog backlog;
  for (size_t i = 0; i < Backlog::CAPACITY + 5; ++i) say(backlog, std::to_string(i));
  ASSERT_EQ(backlog.entries().size(), Backlog::CAPACITY);
  EXPECT_EQ(backlog.entries().front().text, "5");

  Backlog talk;
  say(talk, "Before anyone.");
  say(talk, "[Gana] Hello.", "Gana");
  say(talk, "Still Gana, and a row too long for one line of the backlog.", "Gana");
  talk.caption_shown("Chapter 1");
  say(talk, "Nobody named me.", "Basa");
  BacklogView view(talk, "F7");
  EXPECT_TRUE(shows(view,
                    {"Before anyone.", "[Gana] Hello.", "Still Gana, and a row too long for ",
                     "  one line of the backlog.", "Chapter 1", "Basa:", "Nobody named me."},
                    {4, 5}));
}

}  // namespace
