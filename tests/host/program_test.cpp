/*
 * Starts the host from command lines and checks what each one leads to: a message and an exit
 * status when it stops at once, or the seed, language, data folder, key script, recording and
 * frame files of a run that starts. Each command line goes through start(), whose result tells
 * whether the host started, with which status and with what output. A started host leaves its
 * state in globals that the platform functions read, so a test stops it before the next start.
 * Recordings are read after stop_host(), and the fixture puts the shared settings back after each
 * test.
 */
#include "host/program/program.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "support/host_start.h"
#include "support/temp_dir.h"

namespace {

class FrontEndTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT_ has left the test early, so a host still running is stopped here
  // before its script, data folder and language are put back. The folder in dir is destroyed only
  // after this, when the data folder no longer points to it.
  void TearDown() override {
    stop_host();
    key_feed().start_script({});
    set_data_folder(".");
    set_language("");
  }
  TempDir dir;
};

TEST_F(FrontEndTest, HelpAndVersionPrintAndStopWithStatus0) {
  StartResult help = start({"--help"});
  EXPECT_FALSE(help.started);
  EXPECT_EQ(help.status, 0);
  // With position 0, rfind can match only at the very start, so this asks that the help begins
  // with the usage line.
  EXPECT_EQ(help.out.rfind("usage: rpg [options]\n", 0), 0u);
  for (const char* option :
       {"--data", "--seed", "--input", "--record", "--replay", "--max-presents", "--frames",
        "--shot", "--hash", "--headless", "--scale", "--aspect", "--fullscreen", "--version",
        "--load", "--save-dir"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // The newline and spaces before each status tie it to the start of its own help line, so the
  // same digit elsewhere in the text does not count.
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  128+N "}) {
    EXPECT_NE(help.out.find(status), std::string::npos) << "exit status" << status;
  }
  StartResult version = start({"--version"});
  EXPECT_FALSE(version.started);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("rpg ", 0), 0u);
}

TEST_F(FrontEndTest, BadOptionsStopWithAMessageAndStatus2) {
  dir.write("keys.txt", "@1 press Up\n@2 jump Up\n");
  // Even a loaded line that says none clashes with --load, since it already settles what the run
  // loads.
  dir.write("loaded.txt", "loaded none\n");
  // Each message is compared whole, so nothing else may appear on stderr. The numbers sit just
  // outside their ranges: 4294967296 is one more than the largest 32-bit value, 17 one more than
  // the largest scale. In 3,,4 the piece between the commas is empty, and it is quoted as ''.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "rpg: unknown option '--bogus' (try --help)\n"},
      {{"stray"}, "rpg: unknown option 'stray' (try --help)\n"},
      {{"--seed"}, "rpg: --seed needs a value\n"},
      {{"--seed", "12ab"}, "rpg: --seed: '12ab' is not a number from 0 to 4294967295\n"},
      {{"--seed=4294967296"}, "rpg: --seed: '4294967296' is not a number from 0 to 4294967295\n"},
      {{"--seed", "-1"}, "rpg: --seed: '-1' is not a number from 0 to 4294967295\n"},
      {{"--max-presents", "0"}, "rpg: --max-presents: '0' is not a number from 1 to 2147483647\n"},
      {{"--scale", "17"}, "rpg: --scale: '17' is not a number from 0 to 16\n"},
      {{"--headless=yes"}, "rpg: --headless takes no value\n"},
      {{"--frames", "f"}, "rpg: --frames needs --headless\n"},
      {{"--hash"}, "rpg: --hash needs --headless\n"},
      {{"--hash=fnv1a"}, "rpg: --hash needs --headless\n"},
      {{"--headless", "--hash=md5"}, "rpg: --hash: unknown hash 'md5' (xxh3 or fnv1a)\n"},
      {{"--headless", "--shot", "3"}, "rpg: --shot needs --frames\n"},
      {{"--headless", "--frames", dir.file("f"), "--shot", "3,,4"},
       "rpg: --shot: '' is not a number from 1 to 2147483647\n"},
      {{"--input", "a", "--replay", "b"}, "rpg: give --input or --replay, not both\n"},
      {{"--data", dir.file("nowhere")},
       "rpg: --data: '" + dir.file("nowhere") + "' is not a folder\n"},
      {{"--headless", "--input", dir.file("none.txt")},
       "rpg: " + dir.file("none.txt") + ": cannot open (No such file or directory)\n"},
      {{"--headless", "--input", dir.file("keys.txt")},
       "rpg: " + dir.file("keys.txt") +
           ":2: unknown action 'jump' (expected press, release, tap, save, load, reload, goto, flag or codes)\n"},
      {{"--load", dir.file("none.sav")},
       "rpg: --load: '" + dir.file("none.sav") + "' is not a file\n"},
      {{"--load", dir.path()}, "rpg: --load: '" + dir.path() + "' is not a file\n"},
      {{"--load", dir.file("keys.txt"), "--replay", dir.file("keys.txt")},
       "rpg: give --load or --replay, not both\n"},
      {{"--headless", "--load", dir.file("loaded.txt"), "--input", dir.file("loaded.txt")},
       "rpg: give --load or a script with a loaded line, not both\n"},
  };
  for (const auto& c : cases) {
    StartResult run = start(c.args);
    EXPECT_FALSE(run.started) << c.args[0];
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, c.message);
  }
}

TEST_F(FrontEndTest, TheSeedComesFromTheCommandLineThenTheScript) {
  dir.write("keys.txt", "seed 77\n@1 press Up\n");
  StartResult scripted =
      start({"--headless", "--input", dir.file("keys.txt"), "--data", dir.path()});
  ASSERT_TRUE(scripted.started) << scripted.err;
  EXPECT_EQ(platform_seed_override(), 77);
  EXPECT_TRUE(key_feed().scripted());
  EXPECT_EQ(data_folder(), dir.path());
  // Stopped first, so that the seed read after the next start comes from that start and not from
  // this run.
  stop_host();
  // The script still says 77, so reading 5 shows that the option wins. --replay takes the same
  // file that --input took above.
  StartResult both = start({"--headless", "--seed=5", "--replay", dir.file("keys.txt")});
  ASSERT_TRUE(both.started) << both.err;
  EXPECT_EQ(platform_seed_override(), 5);
  stop_host();
  StartResult neither = start({"--headless"});
  ASSERT_TRUE(neither.started) << neither.err;
  // With no seed from either side the override reads -1, which is outside the range that --seed
  // accepts.
  EXPECT_EQ(platform_seed_override(), -1);
  EXPECT_TRUE(key_feed().scripted()) << "headless without a script runs an empty one";
}

TEST_F(FrontEndTest, ARecordingStartsWithRepeatOffItsGameBuildAndSeed) {
  std::string version = start({"--version"}).out;  // "rpg VERSION\n"
  // Cuts off the 4 characters of "rpg " and the newline at the end. For "rpg 1.2\n", 8 characters
  // long, this is substr(4, 3), which gives 1.2.
  version = version.substr(4, version.size() - 5);
  StartResult run = start({"--headless", "--record", dir.file("rec.txt")});
  ASSERT_TRUE(run.started) << run.err;
  // No seed was asked for, yet a recording must name one or its replay could not repeat the run.
  // So the start picks one from 0 to 0xFFFF, where a headless run without --record leaves -1.
  long seed = platform_seed_override();
  EXPECT_GE(seed, 0);
  EXPECT_LE(seed, 0xFFFF);
  stop_host();
  // Room for 16 hex digits and the closing zero; %016 fills a small identity up with leading
  // zeros, so the text always has the same length.
  char game[17];
  std::snprintf(game, sizeof game, "%016" PRIx64, data_identity());
  EXPECT_EQ(read_file(dir.file("rec.txt")), "# key events recorded by rpg\nrepeat off\ngame " +
                                                std::string(game) + "\nbuild " + version +
                                                "\nseed " + std::to_string(seed) + "\n");
}

// A scripted run reads its language from the command line, else from its script, never from the
// settings file; a recording names the language it was made in, so a replay reads the same lines.
TEST_F(FrontEndTest, TheLanguageComesFromTheCommandLineThenTheScriptAndIsRecorded) {
  // Only LANG/ko is made, yet ko_KR below gives no warning either: the folder of the bare language
  // is enough for it. There is none for fr.
  std::filesystem::create_directories(dir.file("LANG/ko"));
  dir.write("keys.txt", "language ko_KR\n@1 press Up\n");
  dir.write("plain.txt", "@1 press Up\n");
  dir.write("rpg.ini", "language = en\n");
  const std::string keys = dir.file("keys.txt"), plain = dir.file("plain.txt");
  // The rows go from a script's own language, to an option that wins over it, to none at all. The
  // row with --config must stay empty although rpg.ini says en. The last one still starts and
  // keeps fr; the missing folder costs only a warning.
  const struct {
    std::vector<std::string> args;
    const char* language;
    const char* warning;
  } cases[] = {
      {{"--input", keys}, "ko_KR", ""},
      {{"--input", keys, "--language", "ko"}, "ko", ""},
      {{"--input", plain}, "", ""},
      {{"--input", plain, "--config", dir.file("rpg.ini")}, "", ""},
      {{"--input", plain, "--language", "fr"},
       "fr",
       "rpg: warning: no translation LANG/fr in DATA: the game's own lines are shown\n"},
  };
  // Beside the data folder's files, never one of them: a recording over a data file is refused.
  std::filesystem::create_directories(dir.file("records"));
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--data", dir.path(), "--record",
                                     dir.file("records/rec.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    StartResult run = start(args);
    ASSERT_TRUE(run.started) << run.err;
    EXPECT_EQ(language(), c.language) << c.args.back();
    std::string warning = c.warning;
    // The temporary folder's path is known only at run time, so it is put in here where the table
    // says DATA.
    if (!warning.empty()) warning.replace(warning.find("DATA"), 4, dir.path());
    EXPECT_EQ(run.err, warning);
    // Each case records to the same file, so it is read between this stop and the next start.
    stop_host();
    const std::string recorded = read_file(dir.file("records/rec.txt"));
    const std::string line = std::string("\nlanguage ") + c.language + "\n";
    // An empty language has the closing zero as its first character, so the right side is false
    // and the recording must not hold a language line without a code.
    EXPECT_EQ(recorded.find(line) != std::string::npos, *c.language != 0) << recorded;
  }
  // The language names a folder under LANG, so a value with a path in it is refused for its form,
  // before any folder is looked for.
  StartResult bad = start({"--headless", "--language", "../ko"});
  EXPECT_EQ(bad.err, "rpg: --language: '../ko' is not a language code (such as ko or en_GB)\n");
  dir.write("twice.txt", "language ko\nlanguage en\n");
  StartResult twice = start({"--headless", "--input", dir.file("twice.txt")});
  EXPECT_EQ(twice.err, "rpg: " + dir.file("twice.txt") + ":2: a second language line\n");
}

TEST_F(FrontEndTest, HeadlessOutputsAndThePresentLimit) {
  StartResult run = start({"--headless", "--max-presents", "2", "--hash", "--frames",
                           dir.file("out/f"), "--shot", "2"});
  ASSERT_TRUE(run.started) << run.err;
  // Neither out nor out/f was there before: the start makes both, before the first present.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("out/f")));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The first present is still under the limit of 2, so the game may go on. The second reaches it,
  // which asks the game to quit and sets status 4 instead of 0.
  platform_present();
  EXPECT_FALSE(quit_requested());
  platform_present();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 4);
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.rfind("frame 1 ", 0), 0u) << out;
  EXPECT_NE(out.find("\nframe 2 "), std::string::npos) << out;
  // --hash prints a line for both presents, but --shot 2 keeps only the second as a picture. The
  // number in the file name counts from 1 and is filled up to six digits.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/f/frame-000001.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/f/frame-000002.png")));
}

}  // namespace
