// The player's text speed paces only the presents and pauses made while a line is being typed,
// and the automatic page turn taps a key at a wait for any key, never at a caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/adapter.h"
#include "host/device.h"
#include "host/keys/key_feed.h"
#include "host/picture/text_pacing.h"
#include "platform/platform.h"
#include "story/text_tap.h"
#include "support/temp_dir.h"

namespace {

constexpr int64_t MS = 1000000;  // nanoseconds
constexpr int64_t INTERVAL = 14 * MS;

// The waits of a run of presents 1 ms apart, from 1000 ms on.
std::vector<int64_t> waits(TextPacing& pacing, int presents) {
  std::vector<int64_t> out;
  for (int i = 0; i < presents; ++i) out.push_back(pacing.wait_before_present(1000 * MS + i * MS));
  return out;
}

TEST(TextPacing, OnlyTypingGoesFasterAndOnlyWhenAskedFor) {
  struct Case {
    TextSpeed speed;
    bool typing;
    int64_t second_wait;  // the first present starts the rhythm
    unsigned pause;       // of the typewriter's 25 ms
  } cases[] = {
      {TextSpeed::DESIGNED, false, INTERVAL - MS, 25},
      {TextSpeed::DESIGNED, true, INTERVAL - MS, 25},
      {TextSpeed::FAST, false, INTERVAL - MS, 25},
      {TextSpeed::FAST, true, INTERVAL / 4 - MS, 6},
      {TextSpeed::INSTANT, false, INTERVAL - MS, 25},
      {TextSpeed::INSTANT, true, 0, 0},
  };
  for (const Case& c : cases) {
    TextPacing pacing(c.speed, INTERVAL);
    if (c.typing) tap_row_typing(0, "A line.", "");
    std::vector<int64_t> w = waits(pacing, 2);
    EXPECT_EQ(w[0], 0) << text_speed_name(c.speed) << c.typing;
    EXPECT_EQ(w[1], c.second_wait) << text_speed_name(c.speed) << c.typing;
    EXPECT_EQ(pacing.pause_ms(25), c.pause) << text_speed_name(c.speed) << c.typing;
    tap_row_typed();
  }
  TextSpeed speed;
  EXPECT_TRUE(parse_text_speed("Instant", speed));
  EXPECT_EQ(speed, TextSpeed::INSTANT);
  EXPECT_FALSE(parse_text_speed("quick", speed));
}

// A window whose clock moves 50 ms at each look for events, and which types Enter after a while.
class ClockDevice : public Device {
 public:
  void set_mode(int) override {}
  void present(const uint8_t*, const uint8_t*) override {}
  void refresh(const uint8_t*, const uint8_t*) override {}
  void poll() override {
    if (now_ >= enter_at) {
      key_feed().live_key(0x1C);
      enter_at = 1 << 30;
    }
  }
  void wait_for_event(int ms) override { now_ += ms; }
  int64_t now_ms() override { return now_; }
  void delay(unsigned) override {}
  int64_t enter_at = 1 << 30;

 private:
  int64_t now_ = 0;
};

TEST(AutoPage, AWaitForAnyKeyTakesATapAfterThePauseButACaptionWaitsForEnter) {
  TempDir dir;
  ClockDevice window;
  install_device(&window);
  key_feed().start_live();
  key_feed().set_auto_page(400);
  std::string error;
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 1, "", error)) << error;
  tap_row_typing(0, "A page.", "");
  tap_row_typed();
  wait_keys();  // a page's wait: the tap after 400 ms
  EXPECT_EQ(window.now_ms(), 400);
  platform_present();  // its release comes one present later
  tap_caption("A caption.");
  window.enter_at = window.now_ms() + 2000;
  wait_keys();  // a caption's: only the player's Enter
  EXPECT_EQ(window.now_ms(), 2400);
  tap_row_typing(0, "After the caption.", "");
  tap_row_typed();
  wait_keys();
  key_feed().recording().finish();
  install_device(nullptr);
  key_feed().start_script({});
  std::string recorded = read_file(dir.file("rec.txt"));
  EXPECT_NE(
      recorded.find("@wait press F10\n@1/0 release F10\n@wait press Enter\n@wait press F10\n"),
      std::string::npos)
      << recorded;
}

}  // namespace
