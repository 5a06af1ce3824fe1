// The page's key map, by KeyboardEvent.code, against the window's: a key sends the same set-1
// bytes whichever of the two the player uses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_keymap.h"
#include "host/web/dom_keymap.h"

namespace {

// Goes from a page code to the bytes sent for a press or release. A key takes two bytes at most,
// and the returned count says how many were filled in; a count of 0 gives an empty vector.
std::vector<uint8_t> bytes_for(const char* code, bool pressed) {
  uint8_t bytes[2];
  int count = set1_bytes(set1_key_for_code(code), pressed, bytes);
  return std::vector<uint8_t>(bytes, bytes + count);
}

TEST(DomKeymap, EveryKeyAgreesWithTheWindowsMap) {
  // Pairs written out by hand; the letters, digits and function keys that can be counted through
  // are added below. Each pair names one physical key in both systems.
  const std::pair<const char*, SDL_Scancode> same_key[] = {
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"Digit1", SDL_SCANCODE_1},
      {"Digit0", SDL_SCANCODE_0},
      {"Minus", SDL_SCANCODE_MINUS},
      {"Equal", SDL_SCANCODE_EQUALS},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
      {"Enter", SDL_SCANCODE_RETURN},
      {"ControlLeft", SDL_SCANCODE_LCTRL},
      {"Semicolon", SDL_SCANCODE_SEMICOLON},
      {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"Backquote", SDL_SCANCODE_GRAVE},
      {"ShiftLeft", SDL_SCANCODE_LSHIFT},
      {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Comma", SDL_SCANCODE_COMMA},
      {"Period", SDL_SCANCODE_PERIOD},
      {"Slash", SDL_SCANCODE_SLASH},
      {"ShiftRight", SDL_SCANCODE_RSHIFT},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
      {"AltLeft", SDL_SCANCODE_LALT},
      {"Space", SDL_SCANCODE_SPACE},
      {"CapsLock", SDL_SCANCODE_CAPSLOCK},
      {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
      {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
      {"IntlRo", SDL_SCANCODE_INTERNATIONAL1},
      {"IntlYen", SDL_SCANCODE_INTERNATIONAL3},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"ControlRight", SDL_SCANCODE_RCTRL},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
      {"AltRight", SDL_SCANCODE_RALT},
      {"Home", SDL_SCANCODE_HOME},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"ArrowRight", SDL_SCANCODE_RIGHT},
      {"End", SDL_SCANCODE_END},
      {"ArrowDown", SDL_SCANCODE_DOWN},
      {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"MetaLeft", SDL_SCANCODE_LGUI},
      {"MetaRight", SDL_SCANCODE_RGUI},
      {"ContextMenu", SDL_SCANCODE_APPLICATION},
  };
  // The names are copied into strings because those built in the loops below are temporaries that
  // a plain pointer would outlive.
  std::vector<std::pair<std::string, SDL_Scancode>> keys(std::begin(same_key), std::end(same_key));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // SDL numbers its letter scancodes in a row from A to Z, so the distance from 'A' is also the
    // distance between scancodes: 'C' is SDL_SCANCODE_A + 2.
    keys.push_back({std::string("Key") + letter, SDL_Scancode(SDL_SCANCODE_A + (letter - 'A'))});
  }
  // SDL places 0 after 9 in both rows of digits, so this loop stops short of it. Digit0 stands in
  // the table above and Numpad0 is added after the loop.
  for (int digit = 1; digit <= 9; ++digit) {
    keys.push_back({"Digit" + std::to_string(digit), SDL_Scancode(SDL_SCANCODE_1 + digit - 1)});
    keys.push_back({"Numpad" + std::to_string(digit), SDL_Scancode(SDL_SCANCODE_KP_1 + digit - 1)});
  }
  keys.push_back({"Numpad0", SDL_SCANCODE_KP_0});
  for (int f = 1; f <= 12; ++f) {
    SDL_Scancode scancode =
        f <= 10 ? SDL_Scancode(SDL_SCANCODE_F1 + f - 1) : SDL_Scancode(SDL_SCANCODE_F11 + f - 11);
    keys.push_back({"F" + std::to_string(f), scancode});
  }
  for (const auto& [code, scancode] : keys) {
    Set1Key page = set1_key_for_code(code);
    Set1Key window = set1_key_for(scancode);
    // A code of 0 means no key. Without this check, a key lacking from both maps would count as
    // agreement.
    EXPECT_NE(page.code, 0) << code;
    EXPECT_EQ(page.code, window.code) << code;
    EXPECT_EQ(page.extended, window.extended) << code;
    // The page's settings name each key as the window's do, and find it again by that name.
    std::string name = SDL_GetScancodeName(scancode);
    EXPECT_EQ(window_key_name_for_code(code), name) << code;
    // SDL gives an empty name to a scancode it has no name for. Such a name can't lead back to one
    // particular key, so only real names are looked up in reverse.
    if (!name.empty()) {
      EXPECT_EQ(code_for_window_key_name(name), code) << name;
    }
  }
}

// A release is the press code with its top bit set, 0x48 becoming 0xC8, while the 0xE0 before it
// stays the same. Numpad8 and ArrowUp share 0x48, so the prefix is all that tells them apart.
TEST(DomKeymap, CursorKeysCarryThePrefixAndTheBreakBit) {
  EXPECT_EQ(bytes_for("ArrowUp", true), (std::vector<uint8_t>{0xE0, 0x48}));
  EXPECT_EQ(bytes_for("ArrowUp", false), (std::vector<uint8_t>{0xE0, 0xC8}));
  EXPECT_EQ(bytes_for("Space", true), (std::vector<uint8_t>{0x39}));
  EXPECT_EQ(bytes_for("Space", false), (std::vector<uint8_t>{0xB9}));
  EXPECT_EQ(bytes_for("Numpad8", true), (std::vector<uint8_t>{0x48}));
}

TEST(DomKeymap, CodesWithoutAPcKeySendNothing) {
  // Codes are case-sensitive names; a key's printed character is no code.
  for (const char* code : {"", "Pause", "Fn", "AudioVolumeMute", "F13", "keya", "a", "Arrowup"}) {
    // Both stages are checked: the lookup answers with code 0, and that 0 then turns into no
    // bytes, not into a single zero byte.
    EXPECT_EQ(set1_key_for_code(code).code, 0) << code;
    EXPECT_TRUE(bytes_for(code, true).empty()) << code;
  }
}

}  // namespace
