// A recording replayed gives the same deliveries at the same polls: from a scripted run with
// repeats, and from live keys of a window (a stand-in device here) with waits among them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "delivery_log.h"
#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "host/run_end/run_end.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Logs the byte first and then passes it to the game's handler, so the key state that steers the
// polls of play() changes as it would without the log.
void logging_isr(uint8_t scan_byte) {
  log_delivery(scan_byte);
  keyboard_isr(scan_byte);
}

// A small deterministic game whose polls depend on the keys it sees, with waits and a delay.
std::vector<Delivery> play() {
  connect_host_to_platform();
  // The log is shared by all runs, so it is emptied here and returned as a copy: a test can keep
  // the first run's deliveries while the replay fills the log again.
  delivered.clear();
  install_keyboard();
  platform_set_key_handler(logging_isr);
  for (int frame = 0; frame < 150 && !quit_requested(); ++frame) {
    note_loop_pass(LoopWaits::ANY);
    // The loop's own test ran before this pass was noted, so the flag is read again; a run that
    // has been told to quit polls no more.
    if (quit_requested()) break;
    bool up = key_is_down(SCAN_UP);
    key_is_down(SCAN_DOWN);
    // While Up is held a frame polls once more. A key delivered at the wrong poll thus shifts the
    // polls after it, and the difference shows in the log.
    if (up) poll_last_key();
    // True at frames 12, 72 and 132, each of which gets an extra present and then a wait that
    // blocks until a key comes.
    if (frame % 60 == 12) {
      platform_present();
      wait_any_key();
    }
    if (frame == 50) wait_key_held(SCAN_ENTER);
    if (frame == 100) delay_ms(700);
    platform_present();
  }
  remove_keyboard();
  platform_set_key_handler(nullptr);
  return delivered;
}

// Plays the same game from a finished recording. 4321 is the seed the tests give when they start a
// recording, so it must come back from the file. A failed load is only noted and the game still
// runs, so the comparison of deliveries fails as well.
std::vector<Delivery> replay(const std::string& path) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(load_key_script(path, script, error)) << error;
  EXPECT_EQ(script.seed, 4321);
  key_feed().start_script(script.events);
  return play();
}

TEST(Recording, AScriptedRunWithRepeatsReplaysTheSameDeliveries) {
  TempDir dir;
  KeyScript script;
  std::string error;
  // Before the slash stands the present and after it the poll, so the events at 3 and 3/2 fall
  // into the same present at different polls. The wait lines are tied to the game's blocking waits
  // instead of a number.
  ASSERT_TRUE(
      parse_key_script("@3 press Up\n"
                       "@3/2 press Down\n"
                       "@+1 release Up\n"
                       "@wait press Enter\n"
                       "@70 release Enter\n"
                       "@70/2 press Space\n"
                       "@wait tap A\n"
                       "@80 press Right\n"
                       "@wait release Right\n"
                       "@wait press Enter\n"
                       "@+3 tap Esc\n",
                       "script", script, error))
      << error;
  testing::internal::CaptureStderr();
  key_feed().start_script(script.events);
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 4321, "", error)) << error;
  std::vector<Delivery> original = play();
  // The file must be complete before the replay reads it. The extra deliveries counted next are 4
  // for Enter and 6 + 4 for Right, 14 in all.
  key_feed().recording().finish();
  // Enter repeats four times; Right six times at the poll after the delay, then four more.
  EXPECT_EQ(original.size(), script.events.size() + 14);

  std::vector<Delivery> again = replay(dir.file("rec.txt"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again, original);
}

// A recording never grows past what a key script may hold: it stops whole, and the run fails.
TEST(Recording, ARecordingThatWouldPassTheLimitStopsWithAnErrorAndStillReplays) {
  TempDir dir;
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parse_key_script("@1 tap A\n@2 tap B\n@3 tap A\n@4 tap B\n@5 tap A\n@6 tap Esc\n",
                               "script", script, error));
  testing::internal::CaptureStderr();
  key_feed().start_script(script.events);
  // Set before the start, so the lines at the head of the file count towards the 100 bytes too,
  // and the six taps cannot all fit.
  key_feed().recording().set_limit(100);
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 4321, "", error)) << error;
  play();
  key_feed().recording().finish();
  const std::string messages = testing::internal::GetCapturedStderr();
  // The recording object outlives this test, so the usual limit is put back; otherwise later
  // recordings would stop at 100 bytes as well.
  key_feed().recording().set_limit(KEY_SCRIPT_LIMIT.bytes);
  EXPECT_NE(messages.find("rec.txt: the recording would pass 100 bytes"), std::string::npos)
      << messages;
  EXPECT_EQ(platform_exit_status(), 1);
  const std::string recorded = read_file(dir.file("rec.txt"));
  EXPECT_LE(recorded.size(), 100u);
  EXPECT_EQ(recorded.back(), '\n') << "it ends with a whole line";
  KeyScript again;
  // A line cut in the middle would not parse, so a clean load shows that the recording stopped
  // between events. At least two events must have fitted in before that.
  EXPECT_TRUE(load_key_script(dir.file("rec.txt"), again, error)) << error;
  EXPECT_GE(again.events.size(), 2u);
}

// Live keys by the device's own poll number, the way a window hands them over.
class LiveDevice : public Device {
 public:
  // Both arguments go by poll number, counted from 1. There must be at least one key entry,
  // because poll() reads the last one to know when to end the run. slot_saves and loads are filled
  // in by the test afterwards.
  explicit LiveDevice(std::map<int, std::vector<uint8_t>> keys, std::set<int> saves = {})
      : keys_(std::move(keys)), saves_(std::move(saves)) {}
  void set_mode(int) override {}
  void present(const uint8_t*, const uint8_t*) override {}
  void refresh(const uint8_t*, const uint8_t*) override {}
  // Hands over what belongs to this poll: keys first, then saves, then a load. The first poll
  // after the last key entry asks to quit, so with a last key at 200 the run ends at poll 201. A
  // save or load must not be placed later than that.
  void poll() override {
    ++polls_;
    auto found = keys_.find(polls_);
    if (found != keys_.end()) {
      for (uint8_t b : found->second) key_feed().live_key(b);
    }
    if (saves_.count(polls_)) key_feed().live_save();
    if (slot_saves.count(polls_)) key_feed().live_save(slot_saves[polls_]);
    if (loads.count(polls_)) key_feed().live_load(loads[polls_]);
    if (polls_ > keys_.rbegin()->first) request_quit(0, "");  // the player closes the window
  }
  std::map<int, int> slot_saves;
  std::map<int, std::string> loads;
  // Waits return at once and the clock stands at 0, so a blocking wait simply polls again and what
  // is delivered depends on the poll count alone.
  void wait_for_event(int) override {}
  int64_t now_ms() override { return 0; }
  void delay(unsigned) override {}

 private:
  std::map<int, std::vector<uint8_t>> keys_;
  std::set<int> saves_;
  int polls_ = 0;
};

TEST(Recording, LiveKeysWithWaitsReplayTheSameDeliveries) {
  TempDir dir;
  std::string error;
  // Cursor-block arrows come with an E0 prefix; several bytes can arrive in one poll, also
  // while a wait is blocking.
  LiveDevice window({{5, {0xE0, 0x48}},
                     {9, {0x50}},
                     {30, {0xE0, 0xC8, 0xD0}},
                     {40, {0x1E, 0x9E}},
                     {41, {0x1C}},
                     {120, {0x9C, 0x39}},
                     {131, {0xB9}},
                     {200, {0x48}}});
  install_device(&window);
  key_feed().start_live();
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 4321, "", error)) << error;
  std::vector<Delivery> original = play();
  key_feed().recording().finish();
  // The window is a local variable, so the host must let go of it before the test returns. From
  // here on the keys come from the script alone.
  install_device(nullptr);
  // One delivery for each byte handed over, 2 + 1 + 3 + 2 + 1 + 2 + 1 + 1: the prefixes count, and
  // no repeats are added to live keys.
  EXPECT_EQ(original.size(), 13u);

  testing::internal::CaptureStderr();
  std::vector<Delivery> again = replay(dir.file("rec.txt"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again, original);
  key_feed().start_script({});
}

// Where the game took each save request: the present and the poll.
std::vector<std::pair<long, long>> saves_taken() {
  std::vector<std::pair<long, long>> taken;
  for (int frame = 0; frame < 40 && !quit_requested(); ++frame) {
    // Two pumps a present, with the request looked for between them, so a moment needs its poll as
    // well as its present to be exact.
    pump_keys();
    if (platform_take_save_request())
      taken.push_back({key_feed().moment().presents, key_feed().moment().polls});
    pump_keys();
    platform_present();
  }
  return taken;
}

TEST(Recording, ThePlayersSavesAreRecordedAndReplayAtTheSamePolls) {
  TempDir dir;
  std::string error;
  LiveDevice window({{3, {0x48}}, {30, {0xC8}}}, {7, 9, 25});
  install_device(&window);
  key_feed().start_live();
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 4321, "", error)) << error;
  std::vector<std::pair<long, long>> original = saves_taken();
  key_feed().recording().finish();
  install_device(nullptr);
  // With two polls a present, device poll 7 is the first after 3 presents (2 * 3 + 1), 9 the first
  // after 4 and 25 the first after 12.
  EXPECT_EQ(original, (std::vector<std::pair<long, long>>{{3, 1}, {4, 1}, {12, 1}}));
  EXPECT_NE(read_file(dir.file("rec.txt")).find("@3/1 save\n"), std::string::npos)
      << read_file(dir.file("rec.txt"));

  testing::internal::CaptureStderr();
  KeyScript script;
  ASSERT_TRUE(load_key_script(dir.file("rec.txt"), script, error)) << error;
  key_feed().start_script(script.events);
  std::vector<std::pair<long, long>> again = saves_taken();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again, original);
  key_feed().start_script({});
}

}  // namespace

namespace {

// A slot's save and a load of a save's bytes, as the picker asks for them, and where the game
// got them: the slot at the save, the bytes at the load.
TEST(Recording, SlotSavesAndLoadsAreRecordedAndReplayAtTheSamePolls) {
  TempDir dir;
  std::string error;
  std::vector<std::string> happened;
  // The handler writes to a local list by reference, so it is taken off again before the test
  // ends. It stays on for the replay, whose loads must go the same way.
  key_feed().set_load_handler([&happened](const KeyEvent& event, std::string& bytes) {
    happened.push_back("load " + std::string(event.carries_save ? "carried " : "slot ") + bytes +
                       " at " + std::to_string(key_feed().moment().presents));
    return true;
  });
  // Empties the list and returns a copy of it, so the second call leaves the first result as it
  // was.
  auto play_saves = [&happened] {
    happened.clear();
    for (int frame = 0; frame < 40 && !quit_requested(); ++frame) {
      pump_keys();
      if (platform_take_save_request()) {
        happened.push_back("save slot " + std::to_string(key_feed().save_slot()) + " at " +
                           std::to_string(key_feed().moment().presents));
      }
      platform_present();
    }
    return happened;
  };
  LiveDevice window(std::map<int, std::vector<uint8_t>>{{3, {0x48}}, {30, {0xC8}}});
  window.slot_saves = {{7, 4}};
  // The explicit length keeps the zero byte, which a plain string literal would lose. The
  // recording writes the three bytes in hex, as 414200.
  window.loads = {{9, std::string("AB\0", 3)}};
  install_device(&window);
  key_feed().start_live();
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 4321, "", error)) << error;
  std::vector<std::string> original = play_saves();
  key_feed().recording().finish();
  install_device(nullptr);
  // Only one pump a present here, so device poll 7 comes after 6 presents and poll 9 after 8. The
  // length 21 is 13 for the words before the bytes, 3 for the bytes and 5 for " at 8".
  EXPECT_EQ(original, (std::vector<std::string>{"save slot 4 at 6",
                                                std::string("load carried AB\0 at 8", 21)}));
  std::string recorded = read_file(dir.file("rec.txt"));
  EXPECT_NE(recorded.find("@6/1 save slot 4\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("@8/1 load 414200\n"), std::string::npos) << recorded;

  KeyScript script;
  ASSERT_TRUE(load_key_script(dir.file("rec.txt"), script, error)) << error;
  key_feed().start_script(script.events);
  EXPECT_EQ(play_saves(), original);
  key_feed().set_load_handler(nullptr);
  key_feed().start_script({});
}

}  // namespace
