// The settings file: the option table's settings by name, warnings that name the file and line.
#include "host/program/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/overlays/settings_rows.h"
#include "host/storage/screenshot_folder.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace {

// What one read gave. The options start default-constructed, so a field still at its default means
// that no line of the file changed it.
struct Read {
  HostOptions options;
  std::string warnings;
};

// Puts the text in the folder's rpg.ini and reads it back with stderr captured, so that callers
// can compare the warnings to the letter. A refused line does not make the read fail: the bad-line
// cases pass through the same check for success.
Read read_settings(const TempDir& dir, const std::string& text) {
  dir.write("rpg.ini", text);
  Read read;
  std::string error;
  testing::internal::CaptureStderr();
  bool ok = read_settings_file(dir.file("rpg.ini"), read.options, error);
  read.warnings = testing::internal::GetCapturedStderr();
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so compiles
  // only in a function returning void.
  EXPECT_TRUE(ok) << error;
  return read;
}

TEST(SettingsFile, GoodLinesSetTheirSettingsAndCommentsAndBlanksAreSkipped) {
  TempDir dir;
  // The scaling line has blanks on both sides and a carriage return before its newline; the value
  // must still come out as plain "sharp".
  Read read = read_settings(dir,
                            "# a comment\n"
                            "\n"
                            "  scaling = sharp  \r\n"
                            "; another comment\n"
                            "aspect = yes\n"
                            "title = My Game\n"
                            "key-up = Up, W\n"
                            "key-space = Z\n"
                            "pad-b = Esc\n"
                            "speed = 0\n");
  EXPECT_EQ(read.warnings, "");
  const WindowOptions& window = read.options.window;
  EXPECT_EQ(window.scaling, Scaling::SHARP);
  EXPECT_TRUE(window.aspect);
  EXPECT_EQ(window.title, "My Game");
  EXPECT_EQ(window.keys[0].host_keys, (std::vector<std::string>{"Up", "W"}));
  // Checks the place as well as the keys: tests here index the array by number, with key-up at 0
  // and key-space at 4.
  EXPECT_EQ(window.keys[4].setting, "key-space");
  EXPECT_EQ(window.keys[4].host_keys, (std::vector<std::string>{"Z"}));
  EXPECT_EQ(pad_action_name(window.pad.actions[int(PadControl::B)]), "Esc");
  EXPECT_EQ(window.speed, 0);
}

TEST(SettingsFile, ABadLineWarnsWithFileAndLineAndTheDefaultStays) {
  TempDir dir;
  struct Case {
    std::string line;
    std::string problem;
  };
  // The NUL case gives its length, 9 bytes of "scale = 3", the NUL and 4 of "junk", since a plain
  // literal would end at the NUL. Overlong text is quoted by its first 60 bytes and its full size:
  // "title" and 55 of the x's make 60, out of 5 + 60000 = 60005.
  const Case cases[] = {
      {"volume = 3", "unknown setting 'volume'"},
      {"seed = 5", "'seed' is not a setting: it belongs on the command line"},
      {"data = /tmp", "'data' is not a setting: it belongs on the command line"},
      {"scale = 40", "scale: '40' is not a number from 0 to 16"},
      {"scaling = blurry", "scaling: 'blurry' is not integer, sharp or smooth"},
      {"fullscreen = maybe", "fullscreen: 'maybe' is not true or false"},
      {"key-up = Up, Nokey", "key-up: 'Nokey' is no key"},
      {"save-key = F55", "save-key: 'F55' is no key"},
      {"pad-a = Jump", "pad-a: 'Jump' is no key name, save, backlog, settings or none"},
      {"just words", "no '=' between a name and a value"},
      {std::string("scale = 3\0junk", 14), "a NUL byte in the line"},
      {"title" + std::string(60000, 'x') + " = 1",
       "unknown setting 'title" + std::string(55, 'x') + "...' (60005 bytes)"},
      {"scaling = " + std::string(60000, 'y'),
       "scaling: '" + std::string(60, 'y') + "...' (60000 bytes) is not integer, sharp or smooth"},
  };
  HostOptions defaults;
  for (const Case& c : cases) {
    Read read = read_settings(dir, "title = kept\n\n" + c.line + "\n");
    // The whole output is compared, so a second warning for the same line would fail too.
    EXPECT_EQ(read.warnings, "rpg: warning: " + dir.file("rpg.ini") + ": line 3: " + c.problem +
                                 "; the default stays\n");
    EXPECT_EQ(read.options.window.title, "kept") << c.line;
    EXPECT_EQ(read.options.window.scale, defaults.window.scale) << c.line;
    EXPECT_EQ(read.options.window.scaling, defaults.window.scaling) << c.line;
    // For "Up, Nokey" this shows that one bad key refuses the whole list: the default is Up and
    // Keypad 8, so keeping just the good Up would differ.
    EXPECT_EQ(read.options.window.keys[0].host_keys, defaults.window.keys[0].host_keys) << c.line;
    EXPECT_EQ(read.options.window.pad.actions[int(PadControl::A)],
              defaults.window.pad.actions[int(PadControl::A)])
        << c.line;
    EXPECT_EQ(read.options.seed, -1) << c.line;
  }
}

TEST(SettingsFile, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  TempDir dir;
  // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
  // first setting's name.
  Read read = read_settings(dir, "\xEF\xBB\xBFscale = 3\n");
  EXPECT_EQ(read.warnings, "");
  EXPECT_EQ(read.options.window.scale, 3);
}

TEST(SettingsFile, AMissingFileIsNoSettingsAndAFolderIsAnError) {
  TempDir dir;
  HostOptions options;
  std::string error;
  // A missing file counts as success and leaves the error empty, which is checked before the same
  // string is used for the folder.
  EXPECT_TRUE(read_settings_file(dir.file("none.ini"), options, error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(read_settings_file(dir.path(), options, error));
  EXPECT_EQ(error, dir.path() + ": is a folder, not a file (the settings file)");
}

TEST(SettingsFile, TheWrittenDefaultsReadBackAsTheDefaultsWithACommentOnEachSetting) {
  TempDir dir;
  std::string text = default_settings_text();
  Read read = read_settings(dir, text);
  EXPECT_EQ(read.warnings, "");
  // Every setting of the usage text is in the file, after its comment.
  std::string usage = usage_text();
  for (const char* name :
       {"scale",          "aspect",        "fullscreen",       "scaling",      "speed",
        "title",          "screenshots",   "fast-forward-key", "save-key",     "load-key",
        "save-slot-key",  "load-slot-key", "backlog-key",      "settings-key", "text-speed",
        "auto-page",      "key-up",        "key-esc",          "pad-a",        "pad-back-start",
        "pad-stick-left", "pad-dead-zone", "repeat-delay"}) {
    // The newline in front ties the match to the start of a line, so a name inside a comment or at
    // the end of a longer name is not taken for the setting.
    size_t at = text.find(std::string("\n") + name + " = ");
    // Fatal, because the next line computes an index from this position.
    ASSERT_NE(at, std::string::npos) << name;
    // The position is that of the newline ending the line above; the search back from just before
    // it finds where that line begins. In "\n# a\nscale = 3" the position is 4, the newline before
    // is at 0, and character 1 is the '#'. If the line above is the file's first, npos + 1 wraps
    // to 0, which is again its first character.
    EXPECT_EQ(text[text.rfind('\n', at - 1) + 1], '#') << name;
    // The blank after the name keeps a longer option with the same beginning from matching.
    EXPECT_NE(usage.find(std::string("--") + name + " "), std::string::npos) << name;
  }
  for (const char* command_line_only :
       {"seed", "data", "input", "replay", "max-presents", "headless", "config"}) {
    EXPECT_EQ(text.find(std::string("\n") + command_line_only + " = "), std::string::npos);
  }
  EXPECT_NE(text.find("\nscaling = integer\n"), std::string::npos);
  EXPECT_NE(text.find("\nkey-up = Up, Keypad 8\n"), std::string::npos);
  EXPECT_NE(text.find("\npad-y = save\n"), std::string::npos);
  EXPECT_NE(text.find("\npad-back-start = Esc\n"), std::string::npos);
}

// What the settings screen changed goes into the file in place: other lines stay as they were,
// a setting the file lacks is added, and the file reads back with the new values.
TEST(SettingsFile, TheScreensChangesAreWrittenInPlace) {
  TempDir dir;
  std::string path = dir.file("rpg.ini");
  // An indented setting, one the caller will not name, and one that is commented out and so counts
  // as absent.
  dir.write("rpg.ini", "# mine\nscale = 3\n  key-up =   Up, Keypad 8\n; text-speed = fast\n");
  HostOptions options;
  apply_setting("key-up", "W", options);
  apply_setting("text-speed", "instant", options);
  apply_setting("scale", "2", options);  // changed, but not by the screen: stays as the file has it
  std::string error;
  // Only the named settings are written. The key-up line is replaced whole, losing its odd
  // spacing; text-speed is added at the end, below its untouched comment; scale stays 3 though the
  // options hold 2.
  ASSERT_TRUE(update_settings_file(path, {"key-up", "text-speed"}, options, error)) << error;
  EXPECT_EQ(read_file(path),
            "# mine\nscale = 3\nkey-up = W\n; text-speed = fast\ntext-speed = instant\n");
  HostOptions back;
  ASSERT_TRUE(read_settings_file(path, back, error)) << error;
  EXPECT_EQ(back.window.text_speed, TextSpeed::INSTANT);
  EXPECT_EQ(back.window.keys[0].host_keys, std::vector<std::string>{"W"});
  // A missing file and its folder are made.
  ASSERT_TRUE(update_settings_file(dir.file("new/rpg.ini"), {"key-up"}, options, error)) << error;
  EXPECT_EQ(read_file(dir.file("new/rpg.ini")), "key-up = W\n");
  // The empty path is what default_settings_path gives when there is no home folder.
  EXPECT_FALSE(update_settings_file("", {"key-up"}, options, error));
  EXPECT_EQ(error, "no settings file: no home folder (give --config FILE)");
}

TEST(SettingsFile, TheUsersFileIsInTheirConfigFolder) {
  ScopedEnvironment home("HOME", "/home/player");
  {
    ScopedEnvironment config("XDG_CONFIG_HOME", "/somewhere");
    EXPECT_EQ(default_settings_path(), "/somewhere/rpg/rpg.ini");
  }
  // A relative or empty XDG_CONFIG_HOME counts as not set, so the path falls back to .config in
  // the home folder.
  for (const char* ignored : {"relative/ignored", ""}) {
    ScopedEnvironment config("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(default_settings_path(), "/home/player/.config/rpg/rpg.ini");
  }
  ScopedEnvironment no_home("HOME", nullptr);
  ScopedEnvironment no_config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(default_settings_path(), "");
}

// The rows the window's settings screen and the page's panel show are settings of the option
// table, and the table takes every choice a row offers.
TEST(SettingRows, EachRowIsASettingAndTheTableTakesEachOfItsChoices) {
  for (const SettingRow& row : setting_rows()) {
    HostOptions options;
    // The text of a setting's present value must itself be accepted. For a row without choices
    // this is the whole test.
    EXPECT_NO_THROW(apply_setting(row.name, setting_text(row.name, options), options)) << row.name;
    for (const std::string& choice : row.choices) {
      EXPECT_NO_THROW(apply_setting(row.name, choice, options)) << row.name << " = " << choice;
      // The text must come back exactly as the choice is spelled, not merely as an equal value.
      EXPECT_EQ(setting_text(row.name, options), choice) << row.name;
    }
  }
}

TEST(ScreenshotFolder, ThePicturesFolderOfTheDesktopElsePicturesThenRpg) {
  TempDir config;
  ScopedEnvironment home("HOME", "/home/player");
  // Points the lookup at an empty folder, so the result does not depend on the desktop settings of
  // the machine running the test.
  ScopedEnvironment config_home("XDG_CONFIG_HOME", config.path().c_str());
  EXPECT_EQ(default_screenshot_folder(), "/home/player/Pictures/rpg");
  struct Case {
    std::string line;
    std::string folder;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/player/Bilder/rpg"},
      {"XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos/rpg"},
      {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/player/Pictures/rpg"},  // none of its own
      {"XDG_PICTURES_DIR=\"relative\"", "/home/player/Pictures/rpg"},
  };
  for (const Case& c : cases) {
    // Each case replaces the whole file. The comment and the music entry ahead of the line under
    // test must be passed over.
    config.write("user-dirs.dirs",
                 "# written by the desktop\nXDG_MUSIC_DIR=\"$HOME/Music\"\n" + c.line + "\n");
    EXPECT_EQ(default_screenshot_folder(), c.folder) << c.line;
  }
}

}  // namespace
