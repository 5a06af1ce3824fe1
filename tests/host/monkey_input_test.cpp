// Random key input: a seed gives one sequence, only the game's keys, and a feed that never ends.
#include "host/keys/monkey_input.h"
#include "host/adapter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "host/keys/key_feed.h"
#include "host/keys/key_names.h"
#include "platform/platform.h"

namespace {

// Set in the scan byte of a release; the seven bits below it are the key's code.
constexpr uint8_t BREAK_BIT = 0x80;

// Each call builds a new MonkeyInput, so equal arguments start the same sequence from its
// beginning.
std::vector<KeyEvent> draw_events(uint32_t seed, bool with_esc, int count) {
  MonkeyInput monkey(seed, with_esc);
  std::vector<KeyEvent> events;
  for (int i = 0; i < count; ++i) events.push_back(monkey.next_event());
  return events;
}

// Keeps the keys and drops the gaps, so the seed test compares scan bytes alone.
std::vector<uint8_t> bytes_of(const std::vector<KeyEvent>& events) {
  std::vector<uint8_t> bytes;
  for (const KeyEvent& event : events) bytes.push_back(event.scan_byte);
  return bytes;
}

TEST(MonkeyInput, ASeedGivesOneSequenceAndAnotherSeedAnother) {
  EXPECT_EQ(bytes_of(draw_events(5, false, 500)), bytes_of(draw_events(5, false, 500)));
  EXPECT_NE(bytes_of(draw_events(5, false, 500)), bytes_of(draw_events(6, false, 500)));
}

TEST(MonkeyInput, PressesAndReleasesOnlyTheGameKeysInTurnWithinTheGap) {
  for (bool with_esc : {false, true}) {
    std::set<int> allowed;
    for (const char* name : {"Up", "Down", "Left", "Right", "Space", "Enter", "Backspace"}) {
      allowed.insert(scan_code_for_name(name));
    }
    if (with_esc) allowed.insert(scan_code_for_name("Esc"));
    // A key not yet seen reads as false, so its first event has to be a press.
    std::map<int, bool> held;
    std::set<int> seen;
    std::set<long> gaps;
    for (const KeyEvent& event : draw_events(11, with_esc, 5000)) {
      int code = event.scan_byte & ~BREAK_BIT;
      bool press = event.scan_byte < BREAK_BIT;
      ASSERT_EQ(allowed.count(code), 1u) << code;
      // A key is released only while held and pressed only while up.
      ASSERT_NE(held[code], press) << code;
      held[code] = press;
      seen.insert(code);
      ASSERT_EQ(event.kind, KEY_AFTER_PREVIOUS);
      gaps.insert(event.present);
    }
    // With 5000 draws every allowed key must turn up, and the ordered set of gaps must reach both
    // ends of its range, 0 and MAX_GAP.
    EXPECT_EQ(seen, allowed);
    EXPECT_EQ(*gaps.begin(), 0);
    EXPECT_EQ(*gaps.rbegin(), MonkeyInput::MAX_GAP);
  }
}

// Global because the key handler is a plain function that receives just the byte; the test sets it
// to zero before use.
int presses = 0;
void count_presses(uint8_t scan_byte) { presses += scan_byte < BREAK_BIT; }

TEST(MonkeyInput, AFeedWithRandomInputAnswersEveryWaitAndEndsOnlyAtThePresentLimit) {
  presses = 0;
  platform_set_key_handler(count_presses);
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parse_key_script("@1 press Enter\n", "start", script, error)) << error;
  connect_host_to_platform();
  key_feed().start_script(script.events);
  MonkeyInput monkey(3, false);
  // The lambda refers to the local monkey, so the feed must not call it after this test returns.
  key_feed().set_event_source([&monkey] { return monkey.next_event(); });
  key_feed().set_max_presents(2000);
  // The script holds a single press, so nearly all these waits depend on the random source for an
  // answer.
  for (int i = 0; i < 1000; ++i) {
    note_loop_pass(LoopWaits::ANY);
    wait_keys();
    ASSERT_FALSE(quit_requested()) << "at wait " << i;
  }
  // Only the present limit can end this loop; if it were ignored, the test would hang.
  while (!quit_requested()) {
    note_loop_pass(LoopWaits::ANY);
    pump_keys();
    platform_present();
  }
  EXPECT_EQ(platform_exit_status(), 4);
  EXPECT_EQ(key_feed().moment().presents, 2000);
  EXPECT_GT(presses, 500);
  // Unhooks the counter so that keys in later tests don't reach it.
  platform_set_key_handler(nullptr);
  key_feed().start_script({});
}

}  // namespace
