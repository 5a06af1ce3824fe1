/*
 * Drives the keyboard handler with raw scan codes, and the polling and waiting calls with scripted
 * key events. Both routes end in the same shared state, the table of held keys and the last key
 * pressed, which the tests read directly. The fixture connects the key feed, empties its script
 * and installs the handler before each test, then removes the handler and empties the script
 * again, because this state outlives a single test.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "platform/platform.h"
#include "support/keys_seam.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connect_keys_to_platform();
    key_feed().start_script({});
    install_keyboard();
  }
  void TearDown() override {
    remove_keyboard();
    key_feed().start_script({});
  }
  // Replaces the feed's script with the parsed text. On a parse error the assertion leaves this
  // helper before the feed is touched, and the test is marked as failed.
  void script(const std::string& text) {
    KeyScript parsed;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, "test", parsed, error)) << error;
    key_feed().start_script(parsed.events);
  }
};

TEST_F(KeyboardTest, MakeCodesSetTheTableAndLastKeyBreakCodesOnlyClear) {
  keyboard_isr(SCAN_UP);
  EXPECT_EQ(key_down[SCAN_UP], 1);
  EXPECT_EQ(last_key, SCAN_UP);
  keyboard_isr(SCAN_SPACE);
  keyboard_isr(SCAN_UP | SCAN_BREAK_BIT);
  EXPECT_EQ(key_down[SCAN_UP], 0);
  EXPECT_EQ(key_down[SCAN_SPACE], 1);
  EXPECT_EQ(last_key, SCAN_SPACE) << "a release leaves last_key alone";
  keyboard_isr(SCAN_LEFT | SCAN_BREAK_BIT);  // a key not held
  EXPECT_EQ(key_down[SCAN_LEFT], 0);
  EXPECT_EQ(last_key, SCAN_SPACE);
  // 0xFF is the release of code 0x7F, the highest entry a release can name.
  keyboard_isr(0xFF);
  EXPECT_EQ(key_down[0x7F], 0);
}

// The handler has no special case to show for the prefix: 0xE0 is 0x60 with the break bit, so it
// acts as a release of entry 0x60.
TEST_F(KeyboardTest, TheE0PrefixClearsEntry60AndTheCodeAfterItActsAsUsual) {
  key_down[0x60] = 1;
  keyboard_isr(0xE0);
  EXPECT_EQ(key_down[0x60], 0);
  keyboard_isr(SCAN_RIGHT);
  EXPECT_EQ(key_down[SCAN_RIGHT], 1);
  EXPECT_EQ(last_key, SCAN_RIGHT);
  keyboard_isr(0xE0);
  keyboard_isr(SCAN_RIGHT | SCAN_BREAK_BIT);
  EXPECT_EQ(key_down[SCAN_RIGHT], 0);
}

TEST_F(KeyboardTest, TheOverrunCodeSetsEntry0AndDoesNotEndAnAnyKeyWait) {
  keyboard_isr(SCAN_ENTER);
  keyboard_isr(0x00);
  EXPECT_EQ(key_down[0], 1);
  // Code 0 is stored like any press, but a last_key of 0 also means that no key has come yet, so
  // the wait below goes on until Esc.
  EXPECT_EQ(last_key, 0);
  testing::internal::CaptureStderr();
  script("@0 press 0x00\n@wait press Esc\n");
  wait_any_key();
  EXPECT_EQ(last_key, SCAN_ESC);
  EXPECT_FALSE(quit_requested());
  testing::internal::GetCapturedStderr();
}

TEST_F(KeyboardTest, InstallStartsWithNothingHeldAndRemoveKeepsTheTable) {
  remove_keyboard();
  keyboard_isr(SCAN_DOWN);
  install_keyboard();
  EXPECT_EQ(platform_key_handler(), keyboard_isr);
  EXPECT_EQ(key_down[SCAN_DOWN], 0);
  EXPECT_EQ(last_key, 0);
  keyboard_isr(SCAN_DOWN);
  remove_keyboard();
  EXPECT_EQ(platform_key_handler(), nullptr) << "the handler from before is back";
  EXPECT_EQ(key_down[SCAN_DOWN], 1);
  EXPECT_EQ(last_key, SCAN_DOWN);
  // Puts the handler back so that the removal in TearDown has an installation to undo.
  install_keyboard();
}

TEST_F(KeyboardTest, EveryTestOfTheTableIsAPollThatLetsKeysIn) {
  // The press arrives with the first poll and the release with the second, which is why two
  // identical questions in a row get different answers.
  script("@0/1 press Down\n@0/2 release Down\n");
  EXPECT_TRUE(key_is_down(SCAN_DOWN));
  EXPECT_FALSE(key_is_down(SCAN_DOWN));
  EXPECT_EQ(poll_last_key(), SCAN_DOWN) << "a press and release between polls stays in last_key";
  EXPECT_EQ(key_feed().moment().polls, 3);
}

TEST_F(KeyboardTest, WaitAnyKeyClearsLastKeyFirstAndTakesTheNextEvent) {
  script("@0 press Space\n@wait release Space\n@wait press A\n@wait press Enter\n");
  EXPECT_EQ(poll_last_key(), SCAN_SPACE);
  // Space is still in last_key here; were it not cleared first, the wait would end at once.
  wait_any_key();  // the release does not end it; the next press does
  EXPECT_EQ(last_key, 0x1E);
  EXPECT_EQ(key_feed().moment().presents, 0);
  wait_key_held(SCAN_ENTER);
  EXPECT_EQ(key_down[SCAN_ENTER], 1);
  EXPECT_FALSE(quit_requested());
}

TEST_F(KeyboardTest, WaitKeyHeldDoesNotClearFirstAndWaitsEndWhenTheScriptDoes) {
  script("@0 press Enter\n");
  wait_key_held(SCAN_ENTER);
  EXPECT_FALSE(quit_requested());
  testing::internal::CaptureStderr();
  // The script has no events left, so no key can ever come. The wait asks for the run to end, with
  // exit status 3, instead of hanging.
  wait_any_key();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 3);
  wait_key_held(SCAN_SPACE);  // returns at once once the run is ending
  testing::internal::GetCapturedStderr();
}

}  // namespace
