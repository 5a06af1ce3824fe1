// The settings file as the program reads it: the user's file or --config, the command line
// winning, none for headless runs, and --write-config.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/keys/key_feed.h"
#include "host/program/options.h"
#include "host/program/program.h"
#include "platform/data_files.h"
#include "support/host_start.h"
#include "support/scoped_environment.h"
#include "support/sdl_window.h"
#include "support/temp_dir.h"

namespace {

class SettingsProgramTest : public ::testing::Test {
 protected:
  // The running host, the key feed and the data folder are shared by the whole process, so each is
  // put back here, or one test's start would colour the next. The host goes first, while the
  // script and folder it ran with still stand.
  void TearDown() override {
    stop_host();
    key_feed().start_script({});
    set_data_folder(".");
  }
  // The window's title and size after a start with these words.
  std::string window_after(const std::vector<std::string>& args) {
    // Tests call this several times in a row. The earlier start is stopped first, so the window
    // found below belongs to this one.
    stop_host();
    StartResult run = start(args);
    EXPECT_TRUE(run.started) << run.err;
    SDL_Window* window = first_sdl_window();
    // EXPECT_TRUE above doesn't leave the function, so a failed start gets this far. The text
    // makes the caller's comparison fail readably and keeps a null window away from SDL.
    if (!window) return "no window";
    int width, height;
    SDL_GetWindowSize(window, &width, &height);
    return std::string(SDL_GetWindowTitle(window)) + " " + std::to_string(width) + "x" +
           std::to_string(height);
  }
  TempDir dir;
};

TEST_F(SettingsProgramTest, TheCommandLineWinsOverTheSettingsFile) {
  dir.write("my.ini", "title = From the file\nscale = 1\n");
  std::string ini = dir.file("my.ini");
  EXPECT_EQ(window_after({"--config", ini}), "From the file 320x200");
  EXPECT_EQ(window_after({"--config", ini, "--scale", "2"}), "From the file 640x400");
  // The title stands before --config here, so the command line wins by its kind and not by coming
  // last.
  EXPECT_EQ(window_after({"--title=Mine", "--config", ini}), "Mine 320x200");
}

TEST_F(SettingsProgramTest, TheUsersFileCountsForTheWindowOnlyAndTheTitleNamesTheData) {
  ScopedEnvironment config("XDG_CONFIG_HOME", dir.path().c_str());
  std::filesystem::create_directories(dir.file("rpg"));
  std::filesystem::create_directories(dir.file("My Quest"));
  dir.write("rpg/rpg.ini", std::string("scale = 1\nvolume = 11\n"));
  std::string warning = "rpg: warning: " + dir.file("rpg/rpg.ini") +
                        ": line 2: unknown setting 'volume'; the default stays\n";
  StartResult window = start({"--data", dir.file("My Quest")});
  ASSERT_TRUE(window.started) << window.err;
  EXPECT_EQ(window.err, warning);
  ASSERT_NE(first_sdl_window(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(first_sdl_window()), "My Quest");
  stop_host();
  // Tests and replays never depend on a user's file.
  StartResult headless = start({"--headless"});
  ASSERT_TRUE(headless.started) << headless.err;
  EXPECT_EQ(headless.err, "");
  stop_host();
  // The same file, now named outright, is read by a headless run too, as the warning's return
  // shows.
  StartResult named = start({"--headless", "--config", dir.file("rpg/rpg.ini")});
  ASSERT_TRUE(named.started) << named.err;
  EXPECT_EQ(named.err, warning);
}

TEST_F(SettingsProgramTest, TheGameFilesNameTitlesTheWindowUnlessTitleIsGiven) {
  std::filesystem::create_directories(dir.file("folder"));
  const std::string data = dir.file("folder");
  dir.write("folder/GAME.TXT", std::string("# mine\nname = The Lantern Path\n"));
  EXPECT_EQ(window_after({"--data", data, "--scale", "1"}), "The Lantern Path 320x200");
  EXPECT_EQ(window_after({"--data", data, "--scale", "1", "--title", "Given"}), "Given 320x200");
  // A file without a name, or one the game will refuse, leaves the folder's name.
  dir.write("folder/GAME.TXT", std::string("script = extended\n"));
  EXPECT_EQ(window_after({"--data", data, "--scale", "1"}), "folder 320x200");
  dir.write("folder/GAME.TXT", std::string("name = Broken\nscript = fancy\n"));
  EXPECT_EQ(window_after({"--data", data, "--scale", "1"}), "folder 320x200");
}

TEST_F(SettingsProgramTest, WriteConfigWritesEveryDefaultAndStops) {
  StartResult run = start({"--write-config", dir.file("rpg.ini")});
  // Writing the file is the whole run: no host starts, yet the status is 0 because nothing failed.
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(dir.file("rpg.ini")), default_settings_text());
  // The parent folders don't exist, so the write fails: status 1, with the path in the message.
  StartResult unwritable = start({"--write-config", dir.file("no/such/folder/rpg.ini")});
  EXPECT_FALSE(unwritable.started);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find(dir.file("no/such/folder/rpg.ini")), std::string::npos)
      << unwritable.err;
}

TEST_F(SettingsProgramTest, ANamedSettingsFileMustExist) {
  StartResult run = start({"--headless", "--config", dir.file("none.ini")});
  EXPECT_FALSE(run.started);
  // A wrong command line ends with 2, unlike the 1 of a failed write above.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "rpg: --config: " + dir.file("none.ini") + ": no such file\n");
}

}  // namespace
