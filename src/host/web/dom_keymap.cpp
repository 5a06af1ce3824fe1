/*
 * Translates between three ways to name a key, the browser's code, the window's name and the PC
 * set-1 scan code, from one constant table. Each lookup walks the table from the top and takes the
 * first match; a miss gives an empty value rather than an error. The table's order matters outside
 * too, since WebDevice keeps its bindings by index into page_key_codes().
 */
#include "host/web/dom_keymap.h"

#include <algorithm>
#include <cctype>

namespace {

// One key a row. No code appears twice, so a lookup by code has one answer; names are distinct
// too, apart from the empty one, which three rows share.
struct CodeEntry {
  std::string_view code;
  // The window's name for the same key, as the settings write keys ("" for one it has none for).
  std::string_view name;
  // Stays below 0x80 in every row: WebDevice adds 0x80 for an extended key when it numbers the
  // keys held, so ArrowUp (0x48) becomes 0xC8 while Numpad8 stays 0x48.
  uint8_t make;
  // Tells apart keys that share a make code, as Enter and NumpadEnter share 0x1C; in set 1 the
  // extended one is sent with 0xE0 ahead of it.
  bool extended;
};

// The PC/AT layout by position, as the window's map has it; Pause is left out there too.
constexpr CodeEntry CODES[] = {
    {"Escape", "Escape", 0x01, false},
    {"Digit1", "1", 0x02, false},
    {"Digit2", "2", 0x03, false},
    {"Digit3", "3", 0x04, false},
    {"Digit4", "4", 0x05, false},
    {"Digit5", "5", 0x06, false},
    {"Digit6", "6", 0x07, false},
    {"Digit7", "7", 0x08, false},
    {"Digit8", "8", 0x09, false},
    {"Digit9", "9", 0x0A, false},
    {"Digit0", "0", 0x0B, false},
    {"Minus", "-", 0x0C, false},
    {"Equal", "=", 0x0D, false},
    {"Backspace", "Backspace", 0x0E, false},
    {"Tab", "Tab", 0x0F, false},
    {"KeyQ", "Q", 0x10, false},
    {"KeyW", "W", 0x11, false},
    {"KeyE", "E", 0x12, false},
    {"KeyR", "R", 0x13, false},
    {"KeyT", "T", 0x14, false},
    {"KeyY", "Y", 0x15, false},
    {"KeyU", "U", 0x16, false},
    {"KeyI", "I", 0x17, false},
    {"KeyO", "O", 0x18, false},
    {"KeyP", "P", 0x19, false},
    {"BracketLeft", "[", 0x1A, false},
    {"BracketRight", "]", 0x1B, false},
    {"Enter", "Return", 0x1C, false},
    {"ControlLeft", "Left Ctrl", 0x1D, false},
    {"KeyA", "A", 0x1E, false},
    {"KeyS", "S", 0x1F, false},
    {"KeyD", "D", 0x20, false},
    {"KeyF", "F", 0x21, false},
    {"KeyG", "G", 0x22, false},
    {"KeyH", "H", 0x23, false},
    {"KeyJ", "J", 0x24, false},
    {"KeyK", "K", 0x25, false},
    {"KeyL", "L", 0x26, false},
    {"Semicolon", ";", 0x27, false},
    {"Quote", "'", 0x28, false},
    {"Backquote", "`", 0x29, false},
    {"ShiftLeft", "Left Shift", 0x2A, false},
    {"Backslash", "\\", 0x2B, false},
    {"KeyZ", "Z", 0x2C, false},
    {"KeyX", "X", 0x2D, false},
    {"KeyC", "C", 0x2E, false},
    {"KeyV", "V", 0x2F, false},
    {"KeyB", "B", 0x30, false},
    {"KeyN", "N", 0x31, false},
    {"KeyM", "M", 0x32, false},
    {"Comma", ",", 0x33, false},
    {"Period", ".", 0x34, false},
    {"Slash", "/", 0x35, false},
    {"ShiftRight", "Right Shift", 0x36, false},
    {"NumpadMultiply", "Keypad *", 0x37, false},
    {"AltLeft", "Left Alt", 0x38, false},
    {"Space", "Space", 0x39, false},
    {"CapsLock", "CapsLock", 0x3A, false},
    {"F1", "F1", 0x3B, false},
    {"F2", "F2", 0x3C, false},
    {"F3", "F3", 0x3D, false},
    {"F4", "F4", 0x3E, false},
    {"F5", "F5", 0x3F, false},
    {"F6", "F6", 0x40, false},
    {"F7", "F7", 0x41, false},
    {"F8", "F8", 0x42, false},
    {"F9", "F9", 0x43, false},
    {"F10", "F10", 0x44, false},
    {"NumLock", "Numlock", 0x45, false},
    {"ScrollLock", "ScrollLock", 0x46, false},
    {"Numpad7", "Keypad 7", 0x47, false},
    {"Numpad8", "Keypad 8", 0x48, false},
    {"Numpad9", "Keypad 9", 0x49, false},
    {"NumpadSubtract", "Keypad -", 0x4A, false},
    {"Numpad4", "Keypad 4", 0x4B, false},
    {"Numpad5", "Keypad 5", 0x4C, false},
    {"Numpad6", "Keypad 6", 0x4D, false},
    {"NumpadAdd", "Keypad +", 0x4E, false},
    {"Numpad1", "Keypad 1", 0x4F, false},
    {"Numpad2", "Keypad 2", 0x50, false},
    {"Numpad3", "Keypad 3", 0x51, false},
    {"Numpad0", "Keypad 0", 0x52, false},
    {"NumpadDecimal", "Keypad .", 0x53, false},
    {"IntlBackslash", "", 0x56, false},
    {"F11", "F11", 0x57, false},
    {"F12", "F12", 0x58, false},
    {"IntlRo", "", 0x73, false},
    {"IntlYen", "", 0x7D, false},
    {"NumpadEnter", "Keypad Enter", 0x1C, true},
    {"ControlRight", "Right Ctrl", 0x1D, true},
    {"NumpadDivide", "Keypad /", 0x35, true},
    {"PrintScreen", "PrintScreen", 0x37, true},
    {"AltRight", "Right Alt", 0x38, true},
    {"Home", "Home", 0x47, true},
    {"ArrowUp", "Up", 0x48, true},
    {"PageUp", "PageUp", 0x49, true},
    {"ArrowLeft", "Left", 0x4B, true},
    {"ArrowRight", "Right", 0x4D, true},
    {"End", "End", 0x4F, true},
    {"ArrowDown", "Down", 0x50, true},
    {"PageDown", "PageDown", 0x51, true},
    {"Insert", "Insert", 0x52, true},
    {"Delete", "Delete", 0x53, true},
    {"MetaLeft", "Left GUI", 0x5B, true},
    {"MetaRight", "Right GUI", 0x5C, true},
    {"ContextMenu", "Application", 0x5D, true},
};

// Lets "left ctrl" find "Left Ctrl".
bool same_name(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal reads as many characters from b as a
  // has, and would run past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // A plain char may be negative, which tolower does not accept, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Set1Key set1_key_for_code(std::string_view code) {
  for (const CodeEntry& entry : CODES) {
    if (entry.code == code) return Set1Key{entry.make, entry.extended};
  }
  // WebDevice drops a key whose code is 0, and no row has 0 as its make code.
  return Set1Key{};
}

std::string_view window_key_name_for_code(std::string_view code) {
  for (const CodeEntry& entry : CODES) {
    if (entry.code == code) return entry.name;
  }
  // The same answer as for a row without a name, such as IntlYen; WebDevice reports either as a
  // key the settings cannot name.
  return "";
}

std::string_view code_for_window_key_name(std::string_view name) {
  // Without this an empty name would match the first row that has none, IntlBackslash.
  if (name.empty()) return "";
  for (const CodeEntry& entry : CODES) {
    if (same_name(entry.name, name)) return entry.code;
  }
  return "";
}

const std::vector<std::string_view>& page_key_codes() {
  // Built on the first call and kept for the program's life, so the reference stays valid and the
  // indexes stay fixed.
  static const std::vector<std::string_view> codes = [] {
    std::vector<std::string_view> all;
    for (const CodeEntry& entry : CODES) all.push_back(entry.code);
    return all;
  }();
  return codes;
}
