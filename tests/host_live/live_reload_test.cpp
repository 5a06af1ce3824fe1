// Live play headless: a run from a maker's sources whose key script reloads while the maker
// edits them. A changed script line is drawn where the old one was, with the flags kept; a
// changed actor file keeps the player; a source that does not build is said and the game runs
// on; and the recording replays to the same frames without the sources.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/program/program.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "support/game_reset.h"
#include "support/rpgkit_runner.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "world/actors.h"

namespace fs = std::filesystem;

namespace {

const char FIRST_LINE[] = "Hello from the merchant.";
const char KEPT_LINE[] = "The flag is kept.";
const std::string FIRST_SCRIPT = std::string("##0\n##1\n#set flag(7)\n") + FIRST_LINE + "\n";
const std::string FLAG_SCRIPT =
    std::string("##0\n##1\n#if set flag(7)\n") + KEPT_LINE + "\n#endif\n";
// A curly quote, which the game cannot draw: rpgkit refuses it at line 3, column 1.
const std::string BROKEN_SCRIPT = "##0\n##1\n\xE2\x80\x9CQuoted.\xE2\x80\x9D\n";

// Up to the merchant, who talks at once when touched; away; a reload; up to him again; a
// reload; Esc.
const char KEYS[] =
    "seed 1\nrepeat off\n"
    "@5 press Enter\n@+1 release Enter\n"
    "@+10 press Right\n@+60 release Right\n@wait press Space\n@+1 release Space\n"
    "@+10 press Left\n@+30 release Left\n"
    "@+10 reload\n"
    "@+10 press Right\n@+60 release Right\n@wait press Space\n@+1 release Space\n"
    "@+10 press Left\n@+30 release Left\n"
    "@+10 reload\n"
    "@+30 press Esc\n";

std::string replaced(std::string text, const std::string& from, const std::string& to,
                     size_t after = 0) {
  const size_t at = text.find(from, after);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The demo's sources with a script of our own, and the merchant talking at once.
struct Sources {
  TempDir dir;
  std::string folder = dir.file("src");
  Sources() {
    fs::copy(std::string(RPG_TEST_SOURCE_DIR) + "/assets", folder, fs::copy_options::recursive);
    for (const char* extra : {"CMakeLists.txt", "playthrough.keys", "lang"})
      fs::remove_all(folder + "/" + extra);
    write("scripts/BLANK.txt", FIRST_SCRIPT);
    const std::string map = read("maps/BLANK.tmx");
    write("maps/BLANK.tmx",
          replaced(map, "talk_mode\" type=\"int\" value=\"2\"",
                   "talk_mode\" type=\"int\" value=\"1\"", map.find("name=\"merchant\"")));
  }
  std::string read(const std::string& name) const { return read_file(folder + "/" + name); }
  void write(const std::string& name, const std::string& text) const {
    dir.write("src/" + name, text);
  }
};

struct Row {
  std::string text;
  int16_t row;
};

// Plays the maker: edits the sources as the lines are seen, as a maker does between reloads.
struct Maker : TextListener {
  const Sources* sources = nullptr;
  std::vector<Row> rows;
  Actor player_before_second_reload{};
  void row_typed(const TappedRow& row) override {
    rows.push_back({row.text, row.row});
    if (row.text == FIRST_LINE) sources->write("scripts/BLANK.txt", FLAG_SCRIPT);
    if (row.text == KEPT_LINE) {
      player_before_second_reload = actors[0];
      sources->write("scripts/BLANK.txt", BROKEN_SCRIPT);
      // The merchant three cells further east.
      sources->write("maps/BLANK.tmx",
                     replaced(sources->read("maps/BLANK.tmx"), "x=\"528\"", "x=\"576\""));
    }
  }
};

struct ProgramRun {
  int status = -1;
  std::string hashes;
  std::string errors;
};

// run_program in this process, its stdout (the hash lines) and stderr kept.
ProgramRun run_rpg(const TempDir& dir, std::vector<std::string> words) {
  ProgramRun result;
  words.insert(words.begin(), "rpg");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  const int out = open(dir.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(dir.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  close(out);
  close(err);
  result.status = run_program(int(argv.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  std::istringstream lines(read_file(dir.file("stdout")));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("frame ", 0) == 0 && line.size() > 6 && std::isdigit(uint8_t(line[6])))
      result.hashes += line + "\n";
  }
  result.errors = read_file(dir.file("stderr"));
  return result;
}

// The same, with listener hearing every line the run shows.
ProgramRun run_rpg_heard(TextListener* listener, const TempDir& dir,
                         std::vector<std::string> words) {
  add_text_listener(listener);
  ProgramRun result = run_rpg(dir, std::move(words));
  remove_text_listener(listener);
  return result;
}

TEST(LiveReload, EditsBetweenReloadsReachTheRunningGameAndItsRecordingReplays) {
  SKIP_WITHOUT_RPGKIT();
  const std::string tools = fs::path(rpgkit_test::rpgkit_path()).parent_path().string();
  ScopedEnvironment path("PATH", (tools + ":" + std::getenv("PATH")).c_str());
  Sources sources;
  sources.dir.write("keys", std::string(KEYS));
  const std::string recording = sources.dir.file("live.keys");

  reset_game_state();
  Maker maker;
  maker.sources = &sources;
  const ProgramRun live = run_rpg_heard(
      &maker, sources.dir,
      {"--headless", "--sources", sources.folder, "--data", sources.dir.file("data"), "--input",
       sources.dir.file("keys"), "--record", recording, "--hash", "--max-presents", "5000"});
  ASSERT_EQ(live.status, 0) << live.errors;

  // The changed line, drawn in the row the first one was, and only with flag 7 still set.
  ASSERT_EQ(maker.rows.size(), 2u) << live.errors;
  EXPECT_EQ(maker.rows[0].text, FIRST_LINE);
  EXPECT_EQ(maker.rows[1].text, KEPT_LINE);
  EXPECT_EQ(maker.rows[1].row, maker.rows[0].row);
  EXPECT_TRUE(flags[7]);
  // The broken script is said at its line, and the game ran on to Esc with its last good one.
  EXPECT_NE(live.errors.find(sources.folder + "/scripts/BLANK.txt:3:1: "), std::string::npos)
      << live.errors;
  EXPECT_NE(live.errors.find("the sources did not build; the game goes on with the last good data"),
            std::string::npos)
      << live.errors;
  // The map built all the same: its actor file came in (the script kept its last good bytes),
  // the merchant moved, the player stayed.
  EXPECT_NE(live.errors.find("reloaded BLANK.DAT"), std::string::npos) << live.errors;
  EXPECT_EQ(actors[1].x, 36 * 16 + 8);
  EXPECT_EQ(actors[0].x, maker.player_before_second_reload.x);
  EXPECT_EQ(actors[0].y, maker.player_before_second_reload.y);
  EXPECT_EQ(actors[0].direction, maker.player_before_second_reload.direction);

  // The recording carries every data set: it replays with the sources gone, and whatever the
  // data folder holds (here the last build's files, which a talk must not read).
  const std::string recorded = read_file(recording);
  EXPECT_NE(recorded.find("@"), std::string::npos);
  EXPECT_NE(recorded.find(" reload data\ndata BLANK.TLK "), std::string::npos);
  // A run with reloads is no replay to share: no hash lines for a verdict.
  EXPECT_EQ(recorded.find("\nhashes "), std::string::npos);
  fs::remove_all(sources.folder);
  reset_game_state();
  const ProgramRun replay =
      run_rpg(sources.dir, {"--headless", "--data", sources.dir.file("data"), "--replay", recording,
                            "--hash", "--max-presents", "5000"});
  EXPECT_EQ(replay.status, 0) << replay.errors;
  EXPECT_FALSE(live.hashes.empty());
  EXPECT_EQ(replay.hashes, live.hashes);
  EXPECT_TRUE(flags[7]);
  EXPECT_EQ(actors[1].x, 36 * 16 + 8);
}

// The maker's commands from a key script: each done at the top of a game-loop frame, recorded
// as taken, and played again by the recording; one the game cannot do is warned about and left
// out of the recording.
TEST(MakerCommands, GoToAndFlagsChangeTheGameAtAFrameTopAndReplay) {
  SKIP_WITHOUT_RPGKIT();
  const std::string tools = fs::path(rpgkit_test::rpgkit_path()).parent_path().string();
  ScopedEnvironment path("PATH", (tools + ":" + std::getenv("PATH")).c_str());
  Sources sources;
  // The village's section 0 plays its arrival only while flag 3 is clear.
  sources.dir.write("keys",
                    std::string("seed 2\n@5 press Enter\n@+1 release Enter\n"
                                "@+10 flag set 3\n@+1 flag set 600\n@+1 flag set 12\n"
                                "@+1 flag clear 12\n@+1 flag set 40\n@+1 codes on\n"
                                "@+5 goto VILLAGE 5 7\n@+5 goto NOWHERE 1 1\n@+20 press Esc\n"));
  const std::string recording = sources.dir.file("commands.keys");
  reset_game_state();
  const ProgramRun live =
      run_rpg(sources.dir, {"--headless", "--sources", sources.folder, "--input",
                            sources.dir.file("keys"), "--record", recording, "--hash"});
  ASSERT_EQ(live.status, 0) << live.errors;
  EXPECT_STREQ(current_map, "VILLAGE");
  EXPECT_EQ(actors[0].x, 5 * 16 + 8);
  EXPECT_EQ(actors[0].y, 7 * 16 + 15);
  EXPECT_TRUE(flags[3]);
  EXPECT_FALSE(flags[12]);
  EXPECT_TRUE(flags[40]);
  EXPECT_NE(live.errors.find("no flag 600: the flags are 0 to 499; nothing was done"),
            std::string::npos)
      << live.errors;
  const std::string recorded = read_file(recording);
  for (const char* taken :
       {" flag set 3\n", " flag clear 12\n", " codes on\n", " goto VILLAGE 5 7\n"})
    EXPECT_NE(recorded.find(taken), std::string::npos) << taken;
  EXPECT_EQ(recorded.find(" flag set 600"), std::string::npos);
  // A scene that is not there leaves the game where it was.
  EXPECT_NE(live.errors.find("; the game stays where it was"), std::string::npos) << live.errors;

  reset_game_state();
  const ProgramRun replay = run_rpg(
      sources.dir, {"--headless", "--data", sources.dir.path(), "--replay", recording, "--hash"});
  EXPECT_EQ(replay.status, 0) << replay.errors;
  EXPECT_EQ(replay.hashes, live.hashes);
  EXPECT_STREQ(current_map, "VILLAGE");
  EXPECT_TRUE(flags[40]);
}

// Rows as they are typed; the script is edited as its first row shows.
struct RowsSeen : TextListener {
  const Sources* sources = nullptr;
  std::vector<std::string> rows;
  void row_typed(const TappedRow& row) override {
    rows.push_back(row.text);
    if (row.text == "One.") sources->write("scripts/BLANK.txt", "##0\n##1\nNew.\n");
  }
};

// A flag set and a reload asked on the first page of a talk wait for its end: its second page
// is as the flags were when it began, from the script it began with; the next talk has both.
TEST(MakerCommands, AskedDuringATalkTheyWaitForItsEnd) {
  SKIP_WITHOUT_RPGKIT();
  const std::string tools = fs::path(rpgkit_test::rpgkit_path()).parent_path().string();
  ScopedEnvironment path("PATH", (tools + ":" + std::getenv("PATH")).c_str());
  Sources sources;
  sources.write("scripts/BLANK.txt",
                "##0\n##1\nOne.\nTwo.\nThree.\n#if set flag(9)\nFlagged.\n#endif\nFour.\n");
  sources.dir.write("keys", std::string("seed 1\nrepeat off\n@5 press Enter\n@+1 release Enter\n"
                                        "@+10 press Right\n@+60 release Right\n"
                                        "@wait flag set 9\n@wait reload\n"
                                        "@wait press Space\n@+1 release Space\n"
                                        "@wait press Space\n@+1 release Space\n"
                                        "@+10 press Left\n@+30 release Left\n"
                                        "@+10 press Right\n@+60 release Right\n"
                                        "@wait press Space\n@+1 release Space\n@+30 press Esc\n"));
  reset_game_state();
  RowsSeen seen;
  seen.sources = &sources;
  const ProgramRun live = run_rpg_heard(&seen, sources.dir,
                                        {"--headless", "--sources", sources.folder, "--input",
                                         sources.dir.file("keys"), "--max-presents", "5000"});
  ASSERT_EQ(live.status, 0) << live.errors;
  EXPECT_EQ(seen.rows, (std::vector<std::string>{"One.", "Two.", "Three.", "Four.", "New."}))
      << live.errors;
  EXPECT_TRUE(flags[9]);
}

// A save made in live play names the sources folder, not the data: it loads after an edit of
// the start-up files, and the normal program refuses it, saying what it is.
TEST(MakerSaves, SurviveEditsAndTheNormalProgramRefusesThem) {
  SKIP_WITHOUT_RPGKIT();
  const std::string tools = fs::path(rpgkit_test::rpgkit_path()).parent_path().string();
  ScopedEnvironment path("PATH", (tools + ":" + std::getenv("PATH")).c_str());
  Sources sources;
  sources.dir.write("keys", std::string("@5 press Enter\n@+1 release Enter\n@+10 save\n"
                                        "@+10 press Esc\n"));
  const std::string saves = sources.dir.file("saves");
  const std::string data = sources.dir.file("data");
  reset_game_state();
  const ProgramRun made =
      run_rpg(sources.dir, {"--headless", "--sources", sources.folder, "--data", data, "--input",
                            sources.dir.file("keys"), "--save-dir", saves});
  ASSERT_EQ(made.status, 0) << made.errors;
  const std::string save = saves + "/save.sav";
  ASSERT_TRUE(fs::exists(save)) << made.errors;

  // The first scene's script is a start-up file of the game's identity.
  sources.write("scripts/BLANK.txt", FLAG_SCRIPT);
  reset_game_state();
  const ProgramRun loaded =
      run_rpg(sources.dir, {"--headless", "--sources", sources.folder, "--data", data, "--load",
                            save, "--max-presents", "20"});
  // Loaded and played on, to the end of its (empty) key script: a refusal would end it with 1.
  EXPECT_EQ(loaded.status, 3) << loaded.errors;
  EXPECT_EQ(loaded.errors.find("made by another game"), std::string::npos) << loaded.errors;

  reset_game_state();
  const ProgramRun refused =
      run_rpg(sources.dir, {"--headless", "--data", data, "--load", save, "--max-presents", "20"});
  EXPECT_EQ(refused.status, 1) << refused.errors;
  EXPECT_NE(refused.errors.find(save + ": a maker's save, made in live play (rpg --sources) and "
                                       "kept apart from the player's saves"),
            std::string::npos)
      << refused.errors;
}

}  // namespace
