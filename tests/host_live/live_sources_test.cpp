// The watch on live play's sources: a save of any file under the folder is seen once, after a
// moment of quiet, in folders made after the start too; nothing else is. The terminal's lines
// are read only by a game in its terminal's foreground.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/live/live_sources.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Whether the watch says so within a generous while (the machine may be busy).
bool change_seen() {
  for (int look = 0; look < 1000; ++look) {
    if (live_sources_changed()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class LiveSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.file("src/scripts"));
    set_live_sources(dir_.file("src"), dir_.file("data"), "rpgkit");
    std::string error;
    ASSERT_TRUE(watch_live_sources(error)) << error;
  }
  void TearDown() override { stop_live_sources(); }
  TempDir dir_;
};

TEST_F(LiveSourcesTest, ASavedFileIsSeenOnceInAnyFolderOfTheSources) {
  EXPECT_FALSE(live_sources_changed());
  dir_.write("src/scripts/BLANK.txt", std::string("##0\n"));
  EXPECT_TRUE(change_seen());
  EXPECT_FALSE(live_sources_changed()) << "one save, one change";

  // A folder made while the game runs is watched from then on.
  fs::create_directories(dir_.file("src/portraits"));
  EXPECT_TRUE(change_seen());
  dir_.write("src/portraits/W5.png", std::string("png"));
  EXPECT_TRUE(change_seen());
  fs::remove(dir_.file("src/portraits/W5.png"));
  EXPECT_TRUE(change_seen());
}

TEST_F(LiveSourcesTest, WritesBesideTheSourcesAreNotSeen) {
  dir_.write("data/BLANK.TLK", std::string("built"));
  dir_.write("elsewhere.txt", std::string("x"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(live_sources_changed());
  stop_live_sources();
  EXPECT_FALSE(live_sources_set());
  std::string line;
  EXPECT_FALSE(take_terminal_line(line)) << "no terminal is read once the watch stops";
}

// What a game whose input is a terminal took of a line typed there, with the terminal's
// foreground given to it or, as for `rpg --sources DIR &`, kept by the shell.
enum Outcome { TOOK_THE_LINE = 10, TOOK_NOTHING, STOPPED, NO_TERMINAL };

Outcome typed_on_its_terminal(bool background) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return NO_TERMINAL;
  const std::string terminal = ptsname(master);
  TempDir dir;
  fs::create_directories(dir.file("src"));
  int ready[2];
  if (pipe(ready) != 0) return NO_TERMINAL;
  const pid_t shell = fork();
  if (shell == 0) {
    // A session of its own whose terminal is the pseudo-terminal, as a shell has.
    setsid();
    const int slave = open(terminal.c_str(), O_RDWR);
    if (slave < 0) _exit(NO_TERMINAL);
    const pid_t game = fork();
    if (game == 0) {
      if (background) setpgid(0, 0);
      dup2(slave, STDIN_FILENO);
      set_live_sources(dir.file("src"), dir.file("data"), "rpgkit");
      std::string error, line;
      if (!watch_live_sources(error)) _exit(NO_TERMINAL);
      if (write(ready[1], "r", 1) != 1) _exit(NO_TERMINAL);
      // A generous while for the line to arrive; a slow machine only makes it pass sooner.
      for (int look = 0; look < 200; ++look) {
        if (take_terminal_line(line)) _exit(line == "flag set 3" ? TOOK_THE_LINE : NO_TERMINAL);
        usleep(5000);
      }
      _exit(TOOK_NOTHING);
    }
    int status = 0;
    waitpid(game, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(game, SIGKILL);
      _exit(STOPPED);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : NO_TERMINAL);
  }
  close(ready[1]);
  char byte;
  if (read(ready[0], &byte, 1) == 1) {
    EXPECT_EQ(write(master, "flag set 3\n", 11), 11);
  }
  close(ready[0]);
  int status = 0;
  waitpid(shell, &status, 0);
  close(master);
  return WIFEXITED(status) ? Outcome(WEXITSTATUS(status)) : NO_TERMINAL;
}

TEST(LiveTerminal, TheForegroundGameTakesTheLineAndABackgroundOneLeavesItToTheShell) {
  EXPECT_EQ(typed_on_its_terminal(false), TOOK_THE_LINE);
  EXPECT_EQ(typed_on_its_terminal(true), TOOK_NOTHING) << "stopped (12) or took it (10)";
}

}  // namespace
