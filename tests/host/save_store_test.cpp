// Where the saves live: one folder per game under the user's data folder, or --save-dir; a
// scripted run without --save-dir touches neither; what the game stores it reads back.
#include "host/storage/save_store.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "host/keys/key_feed.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"

namespace {

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.use_as_data_folder();
    dir.write("BLANK.MAP", "a map");
    std::snprintf(identity, sizeof identity, "%016" PRIx64, data_identity());
    keep("HOME");
    keep("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : kept) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    start_save_store(SaveSettings());
    set_data_folder(".");
  }
  void keep(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    kept.push_back({name, value ? value : ""});
  }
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
  settings.save_dir = "/saves";
  settings.scripted = true;
  start_save_store(settings);
  EXPECT_EQ(save_file_path(), "/saves/save.sav");
}

TEST_F(SaveStoreTest, WhatIsStoredIsFetchedBackAndAMissingFolderIsMade) {
  SaveSettings settings;
  settings.save_dir = dir.file("deep/saves");
  start_save_store(settings);
  std::string bytes, name;
  EXPECT_FALSE(fetch_save(bytes, name)) << "no save yet";
  testing::internal::CaptureStderr();
  store_save(std::string("SAVE\0BYTES", 10));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "rpg: " + dir.file("deep/saves/save.sav") + ": game saved\n");
  ASSERT_TRUE(fetch_save(bytes, name));
  EXPECT_EQ(bytes, std::string("SAVE\0BYTES", 10));
  EXPECT_EQ(name, dir.file("deep/saves/save.sav"));
  EXPECT_FALSE(load_at_start());
}

TEST_F(SaveStoreTest, AScriptsLoadedLineWinsOverEveryFolder) {
  SaveSettings settings;
  settings.save_dir = dir.path();
  dir.write("save.sav", "the folder's save");
  settings.script_file = "run.keys";
  settings.script_load = ScriptLoad::START;
  settings.script_save = "the recording's save";
  start_save_store(settings);
  std::string bytes, name;
  ASSERT_TRUE(fetch_save(bytes, name));
  EXPECT_EQ(bytes, "the recording's save");
  EXPECT_EQ(name, "run.keys (its loaded line)");
  EXPECT_TRUE(load_at_start());
  settings.script_load = ScriptLoad::NONE;
  start_save_store(settings);
  EXPECT_FALSE(fetch_save(bytes, name)) << "the recorded run found no save";
  EXPECT_FALSE(load_at_start());
}

}  // namespace
