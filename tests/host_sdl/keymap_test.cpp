/*
 * Checks how the window turns SDL scancodes into the PC's set 1 key codes. A scancode goes through
 * set1_key_for, which gives a code and an extended flag, and set1_bytes then makes of these the
 * bytes for a press or a release. The tests take the two stages in turn: codes and flags against a
 * fixed table, codes against the names key scripts use, then the finished bytes, and last the keys
 * that have no code. No window is opened and no state passes between the tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/keys/key_names.h"
#include "host/sdl/sdl_keymap.h"

namespace {

// The flag is part of the expected value because the code alone does not tell keys apart: keypad 8
// and Up are both 0x48, Return and keypad Enter both 0x1C, and only the second of each pair is
// extended.
struct KeyCase {
  SDL_Scancode scancode;
  uint8_t code;
  bool extended;
};

// Two bytes are room enough for a prefix and a code. The count returned decides how many are kept,
// so a key that sends nothing gives an empty vector.
std::vector<uint8_t> bytes_for(SDL_Scancode scancode, bool pressed) {
  uint8_t bytes[2];
  int count = set1_bytes(set1_key_for(scancode), pressed, bytes);
  return std::vector<uint8_t>(bytes, bytes + count);
}

TEST(Set1Keymap, KeysTheGameReadsHaveTheirPcCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 0x1E, false},         {SDL_SCANCODE_Q, 0x10, false},
      {SDL_SCANCODE_Z, 0x2C, false},         {SDL_SCANCODE_M, 0x32, false},
      {SDL_SCANCODE_1, 0x02, false},         {SDL_SCANCODE_9, 0x0A, false},
      {SDL_SCANCODE_0, 0x0B, false},         {SDL_SCANCODE_RETURN, 0x1C, false},
      {SDL_SCANCODE_ESCAPE, 0x01, false},    {SDL_SCANCODE_SPACE, 0x39, false},
      {SDL_SCANCODE_BACKSPACE, 0x0E, false}, {SDL_SCANCODE_KP_8, 0x48, false},
      {SDL_SCANCODE_KP_2, 0x50, false},      {SDL_SCANCODE_KP_4, 0x4B, false},
      {SDL_SCANCODE_KP_6, 0x4D, false},      {SDL_SCANCODE_UP, 0x48, true},
      {SDL_SCANCODE_DOWN, 0x50, true},       {SDL_SCANCODE_LEFT, 0x4B, true},
      {SDL_SCANCODE_RIGHT, 0x4D, true},      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
      {SDL_SCANCODE_RCTRL, 0x1D, true},      {SDL_SCANCODE_RALT, 0x38, true},
      {SDL_SCANCODE_DELETE, 0x53, true},     {SDL_SCANCODE_F12, 0x58, false},
  };
  for (const KeyCase& c : cases) {
    Set1Key key = set1_key_for(c.scancode);
    EXPECT_EQ(key.code, c.code) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(key.extended, c.extended) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(Set1Keymap, AgreesWithTheKeyNamesOfScripts) {
  // A recording names the keys it saw; the window must send the code that name stands for.
  const std::pair<const char*, SDL_Scancode> named[] = {
      {"Esc", SDL_SCANCODE_ESCAPE},    {"Enter", SDL_SCANCODE_RETURN},
      {"Space", SDL_SCANCODE_SPACE},   {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},       {"Ctrl", SDL_SCANCODE_LCTRL},
      {"Alt", SDL_SCANCODE_LALT},      {"LShift", SDL_SCANCODE_LSHIFT},
      {"RShift", SDL_SCANCODE_RSHIFT}, {"F1", SDL_SCANCODE_F1},
      {"F10", SDL_SCANCODE_F10},       {"F11", SDL_SCANCODE_F11},
      {"Up", SDL_SCANCODE_UP},         {"Down", SDL_SCANCODE_DOWN},
      {"Left", SDL_SCANCODE_LEFT},     {"Right", SDL_SCANCODE_RIGHT},
  };
  for (const auto& [name, scancode] : named) {
    // Only the code is compared, not the extended flag, so an arrow mistaken for its keypad twin
    // would pass here; the table in the test above tells them apart.
    EXPECT_EQ(set1_key_for(scancode).code, scan_code_for_name(name)) << name;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // SDL numbers its letter scancodes in a row from A, so 'C' is SDL_SCANCODE_A + 2. Set 1 codes
    // follow the keyboard's rows instead (A is 0x1E, Q is 0x10), so each letter is looked up by
    // name.
    SDL_Scancode scancode = SDL_Scancode(SDL_SCANCODE_A + (letter - 'A'));
    EXPECT_EQ(set1_key_for(scancode).code, scan_code_for_name(std::string(1, letter))) << letter;
  }
}

TEST(Set1Keymap, PressAndReleaseBytesCarryThePrefixAndBreakBit) {
  EXPECT_EQ(bytes_for(SDL_SCANCODE_SPACE, true), (std::vector<uint8_t>{0x39}));
  // A release is the press code with its top bit set: 0x39 | 0x80 = 0xB9.
  EXPECT_EQ(bytes_for(SDL_SCANCODE_SPACE, false), (std::vector<uint8_t>{0xB9}));
  EXPECT_EQ(bytes_for(SDL_SCANCODE_KP_8, true), (std::vector<uint8_t>{0x48}));
  EXPECT_EQ(bytes_for(SDL_SCANCODE_KP_8, false), (std::vector<uint8_t>{0xC8}));
  EXPECT_EQ(bytes_for(SDL_SCANCODE_UP, true), (std::vector<uint8_t>{0xE0, 0x48}));
  // The 0xE0 prefix comes before the release too and stays unchanged; only the code after it takes
  // the break bit, 0x48 becoming 0xC8.
  EXPECT_EQ(bytes_for(SDL_SCANCODE_UP, false), (std::vector<uint8_t>{0xE0, 0xC8}));
  EXPECT_EQ(bytes_for(SDL_SCANCODE_RIGHT, false), (std::vector<uint8_t>{0xE0, 0xCD}));
}

TEST(Set1Keymap, KeysWithoutAPcCodeSendNothing) {
  for (SDL_Scancode scancode :
       {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F13, SDL_SCANCODE_MUTE, SDL_SCANCODE_PAUSE}) {
    // Code 0 stands for no key. Both directions must stay empty, since a release made from it by
    // the break bit alone would send a stray 0x80.
    EXPECT_EQ(set1_key_for(scancode).code, 0) << SDL_GetScancodeName(scancode);
    EXPECT_TRUE(bytes_for(scancode, true).empty());
    EXPECT_TRUE(bytes_for(scancode, false).empty());
  }
}

}  // namespace
