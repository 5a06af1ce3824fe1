// The demo's playthrough in the window with every extra of the host on (instant text, pages that
// turn by themselves, the backlog listening) shows the golden frames: the extras pace and draw
// over the presented copy, never into the game's frames.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "host/picture/frame_hash.h"
#include "host/sdl/sdl_device.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "platform/platform_seam.h"
#include "shell/game_main.h"
#include "support/temp_dir.h"

namespace {

// Between the game and the window: keeps the hash of every present.
class Hashing : public Device {
 public:
  explicit Hashing(Device& window) : window_(window) {}
  void set_mode(int mode) override { window_.set_mode(mode); }
  // The hash is taken after the window's own present returns, from the same frame and dac
  // pointers, so an extra that drew into the game's buffers instead of the window's copy would
  // change the hash.
  void present(const uint8_t* frame, const uint8_t* dac) override {
    window_.present(frame, dac);
    hashes.push_back(frame_hash(FrameHash::XXH3, frame, dac));
  }
  // Passed on without a hash: the golden file counts presents, so an entry added here would shift
  // the number of the presents after it.
  void refresh(const uint8_t* frame, const uint8_t* dac) override { window_.refresh(frame, dac); }
  void poll() override { window_.poll(); }
  void wait_for_event(int ms) override { window_.wait_for_event(ms); }
  int64_t now_ms() override { return window_.now_ms(); }
  void delay(unsigned ms) override { window_.delay(ms); }
  std::vector<uint64_t> hashes;

 private:
  Device& window_;
};

TEST(WindowExtras, ThePlaythroughShowsTheGoldenFramesWithEveryExtraOn) {
  std::string data = std::string(std::getenv("RPG_BINARY_DIR")) + "/data";
  std::string source = std::getenv("RPG_SOURCE_DIR");
  if (!std::ifstream(data + "/RPG.PAL")) GTEST_SKIP() << "no demo data in " << data;
  KeyScript script;
  std::string error;
  ASSERT_TRUE(load_key_script(source + "/assets/playthrough.keys", script, error)) << error;

  WindowOptions options;
  options.speed = 0;
  options.text_speed = TextSpeed::INSTANT;
  options.auto_page_ms = 1;
  std::unique_ptr<Device> window(create_sdl_device(options, error));
  ASSERT_NE(window, nullptr) << error;
  Hashing hashing(*window);
  // The wrapper is installed rather than the window itself, so the game's calls pass through it.
  // It is a local that the host keeps a pointer to, and it must stay alive until the device is
  // taken out again.
  install_device(&hashing);
  key_feed().start_script(script.events);
  key_feed().set_auto_page(options.auto_page_ms);
  // The golden hashes hold for one course of random numbers, so the seed is fixed before the game
  // starts.
  platform_set_seed_override(7);
  set_data_folder(data);
  testing::internal::CaptureStdout();
  int status = game_main();
  testing::internal::GetCapturedStdout();
  // The device, the key feed and the data folder outlive this test; they are put back before the
  // checks below, where a failed ASSERT returns early.
  install_device(nullptr);
  key_feed().start_script({});
  set_data_folder(".");
  EXPECT_EQ(status, 0);

  std::ifstream golden(source + "/tests/e2e/playthrough.hashes");
  std::string line;
  int compared = 0;
  while (std::getline(golden, line)) {
    long number;
    uint64_t hash;
    if (std::sscanf(line.c_str(), "frame %ld %" SCNx64, &number, &hash) != 2) continue;
    // Frame numbers count from 1 and the vector from 0, so "frame 1" is checked against hashes[0].
    // A run that ended too early stops here instead of reading past the end.
    ASSERT_LE(number, long(hashing.hashes.size()));
    EXPECT_EQ(hashing.hashes[size_t(number - 1)], hash) << "present " << number;
    ++compared;
  }
  // A golden file that is missing or has no frame lines would leave the loop with nothing
  // compared, and the test would pass without this.
  EXPECT_GT(compared, 20);
}

}  // namespace
