// The watch on live play's sources: a save of any file under the folder is seen once, after a
// moment of quiet, in folders made after the start too; nothing else is.
#include <gtest/gtest.h>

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

}  // namespace
