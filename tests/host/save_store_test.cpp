// Where the saves live: one folder per game under the user's data folder, or --save-dir; a
// scripted run without --save-dir touches neither; what the game stores it reads back.
#include "host/storage/save_store.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/keys/key_feed.h"
#include "host/overlays/posted_notes.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "save/save_file.h"
#include "support/temp_dir.h"

namespace {

// The tests change the environment, the data folder and the settings of the store, all shared by
// the whole process, so the fixture notes the two variables before each test and puts everything
// back after it.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.use_as_data_folder();
    dir.write("BLANK.MAP", "a map");
    // Taken once the data folder and its map are in place, the same state in which the store names
    // the game's folder.
    std::snprintf(identity, sizeof identity, "%016" PRIx64, data_identity());
    keep("HOME");
    keep("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : kept) {
      // keep() notes an unset variable as an empty value, so an empty one is removed here rather
      // than set to nothing.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // Comes after the variables are back, because the store works out its folder from them.
    start_save_store(SaveSettings());
    set_data_folder(".");
  }
  void keep(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    kept.push_back({name, value ? value : ""});
  }
  // Sets the environment first and then starts the store anew, so that the path follows these
  // values and not those of an earlier call. A null data_home removes XDG_DATA_HOME, which is a
  // different case from giving it a value.
  std::string path_for(const char* home, const char* data_home, bool scripted = false) {
    setenv("HOME", home, 1);
    if (data_home) {
      setenv("XDG_DATA_HOME", data_home, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    SaveSettings settings;
    settings.scripted = scripted;
    start_save_store(settings);
    return save_file_path();
  }

  TempDir dir;
  char identity[17];
  std::vector<std::pair<std::string, std::string>> kept;
};

TEST_F(SaveStoreTest, EachGameHasItsFolderUnderTheUsersDataFolder) {
  std::string id = identity;
  EXPECT_EQ(path_for("/home/p", nullptr), "/home/p/.local/share/rpg/" + id + "/save.sav");
  EXPECT_EQ(path_for("/home/p", "/data"), "/data/rpg/" + id + "/save.sav");
  EXPECT_EQ(path_for("/home/p", "relative"), "/home/p/.local/share/rpg/" + id + "/save.sav")
      << "a relative XDG_DATA_HOME is ignored";
  EXPECT_EQ(path_for("", nullptr), "") << "no home, no folder";
  EXPECT_EQ(path_for("/home/p", "/data", true), "") << "a script leaves the player's save alone";
  SaveSettings settings;
  // A folder given this way is used as it stands, without the game's identity in the path, and in
  // a scripted run too.
  settings.save_dir = "/saves";
  settings.scripted = true;
  start_save_store(settings);
  EXPECT_EQ(save_file_path(), "/saves/save.sav");
}

TEST_F(SaveStoreTest, WhatIsStoredIsFetchedBackAndAMissingFolderIsMade) {
  SaveSettings settings;
  // Neither deep nor saves exists yet. The fetch below finds nothing there, and the first store
  // has to make both.
  settings.save_dir = dir.file("deep/saves");
  start_save_store(settings);
  std::string bytes, name;
  FetchedSave none = fetch_save(bytes, name);
  EXPECT_FALSE(none.found) << "no save yet";
  EXPECT_EQ(none.recorded, ScriptLoad::NONE);
  testing::internal::CaptureStderr();
  // The length 10 counts the zero byte in the middle, which must survive the way to the file and
  // back.
  store_save(std::string("SAVE\0BYTES", 10));
  EXPECT_EQ(take_posted_note(), "SAVED") << "the player's note";
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "rpg: " + dir.file("deep/saves/save.sav") + ": game saved\n");
  FetchedSave fetched = fetch_save(bytes, name);
  ASSERT_TRUE(fetched.found);
  EXPECT_EQ(fetched.recorded, ScriptLoad::MENU) << "loaded from the title menu";
  EXPECT_EQ(bytes, std::string("SAVE\0BYTES", 10));
  EXPECT_EQ(name, dir.file("deep/saves/save.sav"));
  EXPECT_FALSE(load_at_start());
}

TEST_F(SaveStoreTest, AScriptsLoadedLineWinsOverEveryFolder) {
  SaveSettings settings;
  settings.save_dir = dir.path();
  // The folder gets a save of its own, so that the script's bytes can only come back by winning
  // over it.
  dir.write("save.sav", "the folder's save");
  settings.script_file = "run.keys";
  settings.script_load = ScriptLoad::START;
  settings.script_save = "the recording's save";
  start_save_store(settings);
  std::string bytes, name;
  FetchedSave fetched = fetch_save(bytes, name);
  ASSERT_TRUE(fetched.found);
  EXPECT_EQ(fetched.recorded, ScriptLoad::START) << "a replay records what it loaded again";
  EXPECT_EQ(bytes, "the recording's save");
  EXPECT_EQ(name, "run.keys (its loaded line)");
  EXPECT_TRUE(load_at_start());
  // The script's bytes and the folder's save are both still there, but NONE settles the matter:
  // the replay must find no save either, or it would part from the recorded run.
  settings.script_load = ScriptLoad::NONE;
  start_save_store(settings);
  EXPECT_FALSE(fetch_save(bytes, name).found) << "the recorded run found no save";
  EXPECT_FALSE(load_at_start());
}

}  // namespace

namespace {

// The test compares fetched bytes with a fresh call of this, so the same scene must always encode
// to the same bytes. The scene is what tells one slot's save from another's.
std::string save_of_scene(const std::string& scene) {
  SavedGame game;
  game.scene = scene;
  game.actor_count = 1;
  return encode_save(game);
}

// Each slot in its own file with its about file beside it; the title's choice among them.
TEST_F(SaveStoreTest, SlotsKeepTheirSavesApartWithWhatThePickerShows) {
  SaveSettings settings;
  settings.save_dir = dir.file("saves");
  start_save_store(settings);
  EXPECT_EQ(slot_file_path(QUICK_SLOT), dir.file("saves/save.sav"));
  EXPECT_EQ(slot_file_path(3), dir.file("saves/save-3.sav"));
  EXPECT_EQ(slot_about_path(3), dir.file("saves/save-3.about"));
  // The pattern changes every 4 pixels across and with every row down, so a picture sampled from
  // the wrong row or cell gets other values.
  uint8_t* frame = display_memory();
  for (int i = 0; i < DISPLAY_BYTES; ++i)
    frame[i] = uint8_t(i % DISPLAY_WIDTH / 4 + i / DISPLAY_WIDTH);

  key_feed().start_live();
  testing::internal::CaptureStderr();
  for (int slot : {3, 7}) {
    // The slot travels with the request: live_save() asks, at_poll() delivers the request, and
    // store_save() then writes to that slot. Without the poll in between, the store would not yet
    // know of the slot.
    key_feed().live_save(slot);
    key_feed().at_poll();
    store_save(save_of_scene(slot == 3 ? "TOWN" : "ROOM"));
  }
  testing::internal::GetCapturedStderr();
  std::vector<SlotEntry> slots = list_slots();
  ASSERT_EQ(slots.size(), size_t(SAVE_SLOTS));
  // The list has an entry for each slot, used or not, in slot order, which is why slots[3] below
  // is slot 3.
  for (const SlotEntry& entry : slots) {
    EXPECT_EQ(entry.used, entry.slot == 3 || entry.slot == 7) << entry.slot;
  }
  EXPECT_EQ(slots[3].about.scene, "TOWN");
  EXPECT_EQ(slots[7].about.scene, "ROOM");
  ASSERT_EQ(slots[3].about.picture.size(), size_t(SLOT_PICTURE_BYTES));
  // The picture samples the middle of each 4 x 4 cell of the shown frame.
  EXPECT_EQ(slots[3].about.picture[0], frame[2 * DISPLAY_WIDTH + 2]);
  // Column 5 of the picture's second row: the cell begins at x 20, y 4, so its middle is x 22, y
  // 6. The pattern there is 22 / 4 + 6 = 11.
  EXPECT_EQ(slots[3].about.picture[SLOT_PICTURE_WIDTH + 5], frame[6 * DISPLAY_WIDTH + 4 * 5 + 2]);
  EXPECT_EQ(slots[3].about.palette,
            std::vector<uint8_t>(dac_registers(), dac_registers() + DAC_BYTES));

  // Two saves: a live title asks the chooser, which may choose none.
  std::vector<int> offered;
  int answer = 7;
  // The chooser sees answer and offered by reference, so the test changes the reply just by
  // setting answer. For the same reason it is taken off before the two go out of scope.
  set_title_slot_chooser([&](const std::vector<SlotEntry>& all) {
    for (const SlotEntry& entry : all) {
      if (entry.used) offered.push_back(entry.slot);
    }
    return answer;
  });
  std::string bytes, name;
  ASSERT_TRUE(fetch_save(bytes, name).found);
  EXPECT_EQ(bytes, save_of_scene("ROOM"));
  EXPECT_EQ(offered, (std::vector<int>{3, 7}));
  answer = NO_CHOICE;
  EXPECT_FALSE(fetch_save(bytes, name).found) << "no choice is no save";
  // --slot, or a script, asks no one.
  offered.clear();
  settings.title_slot = 3;
  start_save_store(settings);
  ASSERT_TRUE(fetch_save(bytes, name).found);
  EXPECT_EQ(bytes, save_of_scene("TOWN"));
  // Takes the slot choice back, so that only the script decides. Slots 3 and 7 still hold saves,
  // but the fetch must not turn to them.
  settings.title_slot = NO_SLOT_GIVEN;
  settings.scripted = true;
  start_save_store(settings);
  EXPECT_FALSE(fetch_save(bytes, name).found) << "a script loads the quick slot, which is empty";
  EXPECT_TRUE(offered.empty());
  set_title_slot_chooser(nullptr);
  key_feed().start_script({});
}

TEST(SlotAbout, ReadsBackWhatItWritesAndRefusesWhatIsNoAboutFile) {
  SlotAbout about;
  about.scene = "VILLAGE";
  about.date = "2027-01-01 14:05";
  about.picture.assign(SLOT_PICTURE_BYTES, 0);
  // The steps of 7 wrap around at 256 and reach every byte value, so both hex digits of a byte are
  // put to the test.
  for (size_t i = 0; i < about.picture.size(); ++i) about.picture[i] = uint8_t(i * 7);
  about.palette.assign(DAC_BYTES, 63);
  SlotAbout back;
  std::string why;
  ASSERT_TRUE(parse_slot_about(slot_about_text(about), back, why)) << why;
  EXPECT_EQ(back.scene, about.scene);
  EXPECT_EQ(back.date, about.date);
  EXPECT_EQ(back.picture, about.picture);
  EXPECT_EQ(back.palette, about.palette);

  std::string text = slot_about_text(about);
  // The 40 x 25 picture has just the 2000 digits its own size calls for, and is still refused: the
  // size is fixed at 80 x 50. The palette needs 768 bytes, three for each of 256 colours.
  struct Case {
    std::string text;
    const char* why;
  } cases[] = {
      {"scene = X\n", "not a save slot's about file"},
      {"# rpg save slot\npicture = 80 50 00\n", "its picture is not 80 x 50 hex bytes"},
      {"# rpg save slot\npicture = 40 25 " + std::string(2000, '0') + "\n", "its picture"},
      {"# rpg save slot\npalette = 0g\n", "its palette is not 768 hex bytes"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(parse_slot_about(c.text, back, why)) << c.text.substr(0, 30);
    // Only the start of the reason is compared, so "its picture" is enough for the case with the
    // other size.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
  // A picture without its colours, and lines it does not know, are passed over.
  ASSERT_TRUE(parse_slot_about("# rpg save slot\nscene = A\nweather = rain\npicture = 80 50 " +
                                   std::string(8000, '1') + "\n",
                               back, why));
  EXPECT_EQ(back.scene, "A");
  // The 8000 digits are the 4000 bytes of 80 x 50, so the picture itself is well formed; it is
  // dropped because no palette line came with it.
  EXPECT_TRUE(back.picture.empty());
}

}  // namespace
