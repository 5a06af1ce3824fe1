// Delivery of scripted key events, driven through the platform calls the game makes.
#include "host/keys/key_feed.h"
#include "host/adapter.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "delivery_log.h"
#include "host/keys/key_script.h"
#include "platform/platform.h"

namespace {

// Scan codes as the game's key handler receives them on a press.
constexpr uint8_t A = 0x1E, B = 0x30, DOWN = 0x50, UP = 0x48, ENTER = 0x1C;
// A release is the press code with the high bit set: 0x1E becomes 0x9E.
constexpr uint8_t released(uint8_t code) { return uint8_t(code | 0x80); }

// Feeds a script to the global key feed and logs each byte that reaches the game's key handler
// together with the present and poll counts. A test then plays the game's part with pump_keys,
// platform_present, wait_keys and note_loop_pass, and compares the log.
class KeyFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connect_host_to_platform();
    delivered.clear();
    platform_set_key_handler(log_delivery);
  }
  // The handler and the feed are global, so both are reset to keep this test's script out of the
  // next one.
  void TearDown() override {
    platform_set_key_handler(nullptr);
    key_feed().start_script({});
  }
  // Starting a script also sets the counts back to zero and withdraws an earlier quit request,
  // which the tests that start several scripts in a row rely on.
  void start(const std::string& text) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, "test", script, error)) << error;
    key_feed().start_script(script.events);
  }
  // One frame of a simple game: some polls, then a present.
  static void frames(int count, int polls_per_frame = 1) {
    // The polls come before the present, so the first frame's polls belong to present 0, and a
    // poll after present n is logged as n with its number.
    for (int i = 0; i < count; ++i) {
      for (int p = 0; p < polls_per_frame; ++p) pump_keys();
      platform_present();
    }
  }
};

TEST_F(KeyFeedTest, AbsoluteEventsComeRightAfterTheirPresent) {
  start("@0 press A\n@2 press B\n@2 release B\n");
  pump_keys();
  // No present has happened yet, so an event at @0 arrives with the first poll.
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 0, 1}}));
  platform_present();
  pump_keys();
  EXPECT_EQ(delivered.size(), 1u);
  platform_present();
  // Poll 0 means the bytes came inside platform_present itself, before the game polled again.
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 0, 1}, {B, 2, 0}, {released(B), 2, 0}}));
}

TEST_F(KeyFeedTest, PollEventsComeAtTheirPollOrAtTheNextPresent) {
  // The number after the slash is the poll following that present; /0 is the present itself.
  start("@1/0 press A\n@1/3 press B\n@2/5 press UP\n");
  frames(1);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 1, 0}}));
  pump_keys();
  pump_keys();
  EXPECT_EQ(delivered.size(), 1u);
  pump_keys();
  EXPECT_EQ(delivered.back(), (Delivery{B, 1, 3}));
  platform_present();
  pump_keys();
  platform_present();  // only one poll after present 2: the event is overdue at present 3
  EXPECT_EQ(delivered.back(), (Delivery{UP, 3, 0}));
}

TEST_F(KeyFeedTest, RelativeEventsCountFromThePreviousDelivery) {
  start("@+2 press A\n@+3 release A\n@5/2 press B\n@+1 release B\n");
  // A comes at 2 and its release at 2 + 3 = 5. B comes at the second poll after present 5, and the
  // last event counts one present from there, so it falls on present 6 whatever the poll was.
  frames(8, 2);
  EXPECT_EQ(delivered, (std::vector<Delivery>{
                           {A, 2, 0}, {released(A), 5, 0}, {B, 5, 2}, {released(B), 6, 0}}));
}

TEST_F(KeyFeedTest, ASaveEventAsksForASaveMovesNoKeyAndTimesTheEventsAfterIt) {
  start("@2 press A\n@3 save\n@+2 press B\n@wait save\n@wait press UP\n");
  // Takes away a request that an earlier test may have left, so that the checks below see only
  // this script's.
  platform_take_save_request();
  frames(2);
  EXPECT_FALSE(platform_take_save_request());
  frames(1);
  EXPECT_TRUE(platform_take_save_request());
  EXPECT_FALSE(platform_take_save_request()) << "one save for one request";
  frames(2);
  // B's +2 is counted from the save at present 3, although the save sent no byte.
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 2, 0}, {B, 5, 0}}));
  wait_keys();
  EXPECT_TRUE(platform_take_save_request()) << "a wait jumps to a save like to any event";
  EXPECT_EQ(delivered.size(), 2u);
  wait_keys();
  EXPECT_EQ(delivered.back(), (Delivery{UP, 5, 0}));
}

// The largest wait a script can write is a wait, not an overflow that makes it fall due at once.
TEST_F(KeyFeedTest, ARelativeEventOfTheLargestLongNeverFallsDue) {
  // Adding the wait to present 2 would pass the largest long. Repeats are off because A, never
  // released, would otherwise repeat from present 37 on and fill the log.
  start("repeat off\n@2 press A\n@+9223372036854775807 press B\n");
  frames(50);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 2, 0}}));
}

TEST_F(KeyFeedTest, EventsAreDeliveredStrictlyInOrder) {
  // B's time has passed by present 2, but it stays behind A and both arrive at present 5.
  start("@5 press A\n@2 press B\n");
  frames(4);
  EXPECT_TRUE(delivered.empty());
  frames(1);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{A, 5, 0}, {B, 5, 0}}));
}

TEST_F(KeyFeedTest, WaitEventsComeOnlyByABlockingWaitWhichJumps) {
  start("@wait press ENTER\n@1 press A\n@50 press B\n@+2 release B\n");
  frames(3);
  EXPECT_TRUE(delivered.empty()) << "the @wait event holds back everything after it";
  wait_keys();
  EXPECT_EQ(delivered, (std::vector<Delivery>{{ENTER, 3, 0}}));
  // A was due at present 1 and has been overdue since, so the first poll after the wait lets it
  // in.
  pump_keys();
  EXPECT_EQ(delivered.back(), (Delivery{A, 3, 1}));
  wait_keys();  // a jump takes the next event whatever its time
  EXPECT_EQ(delivered.back(), (Delivery{B, 3, 1}));
  // The jump brings the event forward without moving the count, so B's release is due at 3 + 2 =
  // 5.
  EXPECT_EQ(key_feed().moment().presents, 3);
  frames(2);
  EXPECT_EQ(delivered.back(), (Delivery{released(B), 5, 0})) << "counted from the jump";
  EXPECT_FALSE(quit_requested());
}

TEST_F(KeyFeedTest, AHeldKeyRepeatsAt500ThenEvery100MillisecondsOfVirtualTime) {
  // A present is 1/70 s: the press at present 1 repeats at present 36, then every 7 presents.
  start("@1 press DOWN\n@60 release DOWN\n");
  // Repeats are logged with poll 1 because they come at a poll and not at the present. The next
  // one after 57 would be at 64, but the release at 60 stops it.
  frames(80);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{DOWN, 1, 0},
                                              {DOWN, 36, 1},
                                              {DOWN, 43, 1},
                                              {DOWN, 50, 1},
                                              {DOWN, 57, 1},
                                              {released(DOWN), 60, 0}}));
}

TEST_F(KeyFeedTest, DelaysMoveTheRepeatClockAndRepeatsWaitForAPoll) {
  start("@0 press UP\n");
  pump_keys();
  // The key went down at 0 ms, so at 499 ms the first repeat is still 1 ms away.
  delay_ms(499);
  pump_keys();
  EXPECT_EQ(delivered.size(), 1u);
  delay_ms(1);
  EXPECT_EQ(delivered.size(), 1u) << "a delay is not a poll";
  pump_keys();
  EXPECT_EQ(delivered.back(), (Delivery{UP, 0, 3}));
  // The clock now stands at 750 ms, and the two repeats were due at 600 and 700.
  delay_ms(250);  // two more repeats are due by now, both at the next poll
  pump_keys();
  EXPECT_EQ(delivered, (std::vector<Delivery>{{UP, 0, 1}, {UP, 0, 3}, {UP, 0, 4}, {UP, 0, 4}}));
}

TEST_F(KeyFeedTest, ANewPressTakesOverTheRepeatsAndOnlyItsReleaseStopsThem) {
  start("@1 press DOWN\n@10 press UP\n@20 release DOWN\n@50 release UP\n");
  frames(60);
  std::vector<Delivery> repeats;
  for (const Delivery& d : delivered) {
    // The script's events here all come at a present, with poll 0, so any other poll number marks
    // a repeat.
    if (d.poll != 0) repeats.push_back(d);
  }
  // DOWN would have repeated at 36 but lost its turn to UP at present 10. UP repeats at 10 + 35 =
  // 45; the next, at 52, comes after its release.
  EXPECT_EQ(repeats, (std::vector<Delivery>{{UP, 45, 1}}));
}

TEST_F(KeyFeedTest, RepeatOffStopsRepeatsFromWhereItStands) {
  // The switches take effect at their place in the script: DOWN still repeats at 36, UP and A,
  // pressed while repeats are off, never do, and B repeats at 60 + 35 = 95.
  start("@1 press DOWN\n@40 press UP\nrepeat off\n@50 press A\nrepeat on\n@60 press B\n");
  frames(100);
  EXPECT_EQ(delivered,
            (std::vector<Delivery>{
                {DOWN, 1, 0}, {DOWN, 36, 1}, {UP, 40, 0}, {A, 50, 0}, {B, 60, 0}, {B, 95, 1}}));
}

TEST_F(KeyFeedTest, TheRunEndsWithStatus3AtALoopPassOrAWaitWithNoEventLeft) {
  testing::internal::CaptureStderr();
  start("@2 press A\n");
  note_loop_pass(LoopWaits::ANY);
  frames(1);
  // A is still waiting for present 2, so this pass does not end the run.
  note_loop_pass(LoopWaits::ANY);
  EXPECT_FALSE(quit_requested());
  frames(1);
  note_loop_pass(LoopWaits::ANY);
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rpg: input script ended\n");

  testing::internal::CaptureStderr();
  start("@wait press A\n");
  wait_keys();
  EXPECT_FALSE(quit_requested());
  // The first wait used up the last event. A second one has nothing to jump to and must end the
  // run, since blocking would hang it.
  wait_keys();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rpg: input script ended\n");
}

TEST_F(KeyFeedTest, AnAtWaitEventAtTheTitleMenuEndsTheRunInsteadOfHanging) {
  testing::internal::CaptureStderr();
  start("# no wait can come in the menu\n@wait press Enter\n");
  note_loop_pass(LoopWaits::ANY);  // the game loop may still reach a wait
  EXPECT_FALSE(quit_requested());
  // NONE says that this loop can never reach a wait, so the pending event is hopeless at once. The
  // message counts script lines with the comment line included.
  note_loop_pass(LoopWaits::NONE);
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 3);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "rpg: input script: line 2: an @wait event, but no wait can come before the game starts\n");
}

// The game loop reaches a wait only through keys held down: with none held a pending @wait ends
// the run at once; with keys held, after a bounded stretch of presents without a wait.
TEST_F(KeyFeedTest, AnAtWaitEventTheGameLoopCanNeverReachEndsTheRun) {
  // 42000 presents at 70 a second are 600 seconds.
  constexpr long LIMIT = KeyFeed::MAX_PRESENTS_BEFORE_A_WAIT;
  const struct {
    const char* script;
    // In the second case Up is let go at present 2, which leaves no key held. In the third Up
    // stays held, and the stretch is counted from present 2, when the @wait event comes up next.
    long presents_before_it_ends;
    const char* message;
  } cases[] = {
      {"@wait press Space\n", 0,
       "rpg: input script: line 1: an @wait event, but no key is held, so no wait can come\n"},
      {"@1 press Up\n@+1 release Up\n@wait press Space\n", 2,
       "rpg: input script: line 3: an @wait event, but no key is held, so no wait can come\n"},
      {"@1 press Up\n@1 press A\n@+1 release A\n@wait press Space\n", 2 + LIMIT,
       "rpg: input script: line 4: an @wait event, but no wait came in 42000 presents (ten "
       "minutes of game time)\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    start(c.script);
    for (long i = 0; i < c.presents_before_it_ends; ++i) {
      note_loop_pass(LoopWaits::FROM_HELD_KEYS);
      frames(1);
    }
    EXPECT_FALSE(quit_requested()) << c.script;
    // The pass that ends the run is the one after the last allowed present, so this also checks
    // that it does not end a present early.
    note_loop_pass(LoopWaits::FROM_HELD_KEYS);
    EXPECT_TRUE(quit_requested()) << c.script;
    EXPECT_EQ(platform_exit_status(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
}

// A loop whose waits come whatever the keys is given the same bounded stretch.
TEST_F(KeyFeedTest, AnAtWaitEventIsGivenABoundedStretchWhenWaitsMayComeAnyway) {
  testing::internal::CaptureStderr();
  start("@wait press Space\n");
  for (long i = 0; i < KeyFeed::MAX_PRESENTS_BEFORE_A_WAIT; ++i) {
    note_loop_pass(LoopWaits::ANY);
    frames(1);
  }
  EXPECT_FALSE(quit_requested());
  note_loop_pass(LoopWaits::ANY);
  EXPECT_EQ(platform_exit_status(), 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1: an @wait event, but no wait came"),
            std::string::npos);
}

TEST_F(KeyFeedTest, AFinalEscPressLeavesTheGameOnePassToSeeIt) {
  testing::internal::CaptureStderr();
  start("@1 press ESC\n");
  frames(1);
  // After any other last key the first pass already ends the run; a final Esc gets this one extra
  // pass, so that the game can leave by itself.
  note_loop_pass(LoopWaits::ANY);
  EXPECT_FALSE(quit_requested());
  note_loop_pass(
      LoopWaits::ANY);  // the game ignored it (a menu cleared the keys): the run ends anyway
  EXPECT_EQ(platform_exit_status(), 3);
  testing::internal::GetCapturedStderr();
}

TEST_F(KeyFeedTest, ThePresentLimitEndsTheRunWithStatus4AndStopsDelivery) {
  testing::internal::CaptureStderr();
  start("@3 press A\n");
  // The limit and the event fall on the same present, and the limit wins: A is never delivered.
  key_feed().set_max_presents(3);
  frames(2);
  EXPECT_FALSE(quit_requested());
  frames(1);
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 4);
  EXPECT_TRUE(delivered.empty());
  // Once the run has ended, a wait returns without taking the next event.
  wait_keys();
  pump_keys();
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rpg: present limit reached\n");
}

TEST_F(KeyFeedTest, TheVirtualClockGives18Point2TicksPerSecond) {
  start("");
  frames(70);
  delay_ms(9000);
  // 70 presents make 1000 ms and the delay adds 9000. Ten seconds at 18.2 ticks give 182.
  EXPECT_EQ(key_feed().virtual_ms(), 10000);
  EXPECT_EQ(clock_ticks(), 182);
}

}  // namespace
