// The held-key rule and the repeats of held pad controls.
#include "host/controls/held_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/pad_input.h"
#include "input/keyboard.h"

namespace {

// What the game would be sent: "+48" a press, "-48" a release, "e" before an extended one.
class HeldKeysTest : public ::testing::Test {
 protected:
  // Both callbacks only append to the logs, so a test can compare the whole history in order. The
  // logs are declared before keys and pads and so exist before anything could call back.
  HeldKeysTest()
      : keys([this](uint8_t code, bool extended, bool pressed) {
          // The longest text, such as "e+48", needs five bytes with its ending zero.
          char text[8];
          std::snprintf(text, sizeof text, "%s%c%02X", extended ? "e" : "", pressed ? '+' : '-',
                        code);
          sent.push_back(text);
        }),
        pads(keys, PADS, [this](PadAction action) { asked.push_back(action); }) {}

  // Sources tell apart the holders of one key, so the two keyboard keys that both give SCAN_UP
  // need different numbers.
  static constexpr KeySource KEYBOARD_UP = 1, KEYBOARD_KEYPAD_8 = 2, PADS = 100;
  std::vector<std::string> sent;
  std::vector<PadAction> asked;
  HeldKeys keys;
  PadInput pads;
};

using Sent = std::vector<std::string>;

TEST_F(HeldKeysTest, AKeyStaysDownUntilEverySourceHoldingItLetsGo) {
  keys.press(KEYBOARD_UP, SCAN_UP, true, true, 0);
  pads.button(0, PadButton::UP, true, 10);
  pads.axis(1, PadAxis::LEFT_Y, -20000, 20);  // a second pad's stick
  keys.press(KEYBOARD_KEYPAD_8, SCAN_UP, false, true, 30);
  // Four sources hold the key by now, yet the game saw one press. The later keypad press without
  // the prefix changes nothing.
  EXPECT_EQ(sent, (Sent{"e+48"}));
  keys.release(KEYBOARD_UP, SCAN_UP);
  pads.button(0, PadButton::UP, false, 40);
  keys.release(KEYBOARD_KEYPAD_8, SCAN_UP);
  EXPECT_EQ(sent, (Sent{"e+48"})) << "the second pad's stick still holds it";
  pads.axis(1, PadAxis::LEFT_Y, 0, 50);
  // The release goes out as the press did, with the prefix the first source gave it.
  EXPECT_EQ(sent, (Sent{"e+48", "e-48"}));
}

TEST_F(HeldKeysTest, UnpluggingAPadLetsGoOfWhatItHeld) {
  pads.button(0, PadButton::A, true, 0);
  pads.button(1, PadButton::A, true, 0);
  pads.button(0, PadButton::B, true, 0);
  pads.unplug(0);
  // Letting go of pad 0 releases B (0E) at once, but A (39) stays down because pad 1 holds it too.
  EXPECT_EQ(sent, (Sent{"+39", "+0E", "-0E"}));
  pads.unplug(1);
  EXPECT_EQ(sent, (Sent{"+39", "+0E", "-0E", "-39"}));
}

TEST_F(HeldKeysTest, HeldButtonsRepeatLikeAHeldKey) {
  pads.button(0, PadButton::DOWN, true, 1000);
  keys.tick(1499);
  EXPECT_EQ(sent, (Sent{"+50"}));
  // The first repeat is due 500 ms after the press and the next ones 100 ms apart: 1500, 1600 and
  // 1700 each give one, while 1550 comes too early.
  for (int64_t now : {1500, 1550, 1600, 1700}) keys.tick(now);
  EXPECT_EQ(sent, (Sent{"+50", "+50", "+50", "+50"}));
  // A game kept busy for a second gets one repeat, then the rhythm again.
  keys.tick(2700);
  // The repeats missed between 1700 and 2700 are dropped, not caught up. After the one at 2700 the
  // next is due at 2800, so this tick sends nothing.
  keys.tick(2750);
  keys.tick(2800);
  EXPECT_EQ(sent, (Sent{"+50", "+50", "+50", "+50", "+50", "+50"}));
  pads.button(0, PadButton::DOWN, false, 2810);
  keys.tick(5000);
  EXPECT_EQ(sent.back(), "-50");
  EXPECT_EQ(sent.size(), 7u);
}

TEST_F(HeldKeysTest, OnlyTheLatestPressRepeatsAndNeverOneTheKeyboardRepeatsItself) {
  pads.button(0, PadButton::A, true, 0);
  pads.button(0, PadButton::X, true, 200);
  // X was pressed at 200, so its first repeat is due at 700. A has been held longer but lost its
  // repeats to X.
  keys.tick(700);
  EXPECT_EQ(sent, (Sent{"+39", "+1C", "+1C"}));
  keys.press(KEYBOARD_UP, SCAN_UP, true, true, 800);
  // The keyboard press is now the latest and was marked as repeating by itself, so the tick adds
  // nothing, and X, though still held, does not resume.
  keys.tick(2000);
  // The keyboard's own repeat is passed on for a source that holds the key, with the prefix of the
  // first press.
  keys.machine_repeat(KEYBOARD_UP, SCAN_UP);
  keys.machine_repeat(KEYBOARD_KEYPAD_8, SCAN_UP);  // holds nothing: no repeat
  EXPECT_EQ(sent, (Sent{"+39", "+1C", "+1C", "e+48", "e+48"}));
}

TEST_F(HeldKeysTest, OneButtonGivesOneGameKeyAndBackWithStartGivesEsc) {
  pads.button(0, PadButton::BACK, true, 0);
  pads.button(0, PadButton::START, true, 0);
  pads.button(0, PadButton::BACK, false, 0);
  pads.button(0, PadButton::START, false, 0);
  pads.button(0, PadButton::Y, true, 0);
  pads.button(0, PadButton::Y, false, 0);
  // Back and Start together gave a single Esc press and release. Y sent no key at all, as its
  // action goes to the other callback.
  EXPECT_EQ(sent, (Sent{"+01", "-01"}));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, PadAction::SAVE);
}

// Start alone asks for the backlog when it is let go, Back alone for the settings; together
// (either first) they are Esc and ask for nothing.
TEST_F(HeldKeysTest, StartOrBackLetGoAloneAsksForTheBacklogOrTheSettings) {
  // asked is the number of actions expected; kind is compared only when that is not zero.
  struct Case {
    const char* what;
    std::vector<std::pair<PadButton, bool>> moves;
    size_t asked;
    PadAction::Kind kind = PadAction::BACKLOG;
  } cases[] = {
      {"Start alone, once let go", {{PadButton::START, true}}, 0},
      {"Start alone", {{PadButton::START, true}, {PadButton::START, false}}, 1},
      {"Back alone", {{PadButton::BACK, true}, {PadButton::BACK, false}}, 1, PadAction::SETTINGS},
      {"Start, then Back",
       {{PadButton::START, true},
        {PadButton::BACK, true},
        {PadButton::START, false},
        {PadButton::BACK, false}},
       0},
      {"Back, then Start",
       {{PadButton::BACK, true},
        {PadButton::START, true},
        {PadButton::START, false},
        {PadButton::BACK, false}},
       0},
      {"a release it never saw pressed", {{PadButton::START, false}}, 0},
  };
  for (const Case& c : cases) {
    asked.clear();
    // A new PadInput for each case, because the first case ends with Start still held and would
    // turn the next one into a different sequence.
    PadInput fresh(keys, PADS, [this](PadAction action) { asked.push_back(action); });
    for (const auto& [button, down] : c.moves) fresh.button(1, button, down, 0);
    ASSERT_EQ(asked.size(), c.asked) << c.what;
    if (c.asked) {
      EXPECT_EQ(asked[0].kind, c.kind) << c.what;
    }
  }
}

TEST_F(HeldKeysTest, TheStickCountsOutsideItsDeadZoneOnly) {
  PadMapping mapping;
  mapping.dead_zone = 10000;
  pads.set_mapping(mapping);
  // The limit itself still counts as inside the dead zone: 10000 sends nothing, 10001 presses the
  // key.
  pads.axis(0, PadAxis::LEFT_X, 10000, 0);
  EXPECT_TRUE(sent.empty());
  pads.axis(0, PadAxis::LEFT_X, 10001, 0);
  pads.axis(0, PadAxis::LEFT_X, 32767, 0);   // further the same way: no new press
  pads.axis(0, PadAxis::LEFT_X, -32768, 0);  // flicked across: right let go before left
  pads.axis(0, PadAxis::LEFT_X, -5000, 0);
  // 4D is the key for right and 4B the key for left. The move to -5000 falls inside the zone and
  // lets go of left.
  EXPECT_EQ(sent, (Sent{"+4D", "-4D", "+4B", "-4B"}));
}

TEST(PadMapping, EveryLineCanBeChangedAndReadsBackByName) {
  PadMapping mapping;
  EXPECT_EQ(pad_action_name(mapping.actions[int(PadControl::A)]), "Space");
  EXPECT_EQ(pad_action_name(mapping.actions[int(PadControl::Y)]), "save");
  EXPECT_EQ(pad_action_name(mapping.actions[int(PadControl::BACK)]), "settings");
  PadAction action;
  EXPECT_EQ(pad_action_name(mapping.actions[int(PadControl::START)]), "backlog");
  // Names are read whatever their case. The round trip compares actions and not texts, since
  // "SAVE" is written back as "save".
  for (const char* name : {"Esc", "enter", "F5", "SAVE", "Backlog", "settings", "none"}) {
    ASSERT_TRUE(parse_pad_action(name, action)) << name;
    PadAction again;
    ASSERT_TRUE(parse_pad_action(pad_action_name(action), again)) << name;
    EXPECT_EQ(again, action) << name;
  }
  // An action is exactly one known name: nothing, an unknown word and two names together are all
  // refused.
  for (const char* bad : {"", "Jump", "Space Enter"}) EXPECT_FALSE(parse_pad_action(bad, action));
}

}  // namespace
