// A key of the PC keyboard as the set-1 scan codes its controller delivers; the window's and the
// page's key maps both name keys this way.
#pragma once
#include <cstdint>

#include "platform/platform.h"

// The keyboard's typematic defaults: a held key repeats after half a second, ten times a second.
// Key scripts repeat by them; the window's held keys start from them (the repeat settings).
constexpr int64_t TYPEMATIC_DELAY_MS = 500;
constexpr int64_t TYPEMATIC_INTERVAL_MS = 100;

struct Set1Key {
  uint8_t code = 0;       // make code below 0x80; 0 for a key the table does not know
  bool extended = false;  // sent after an 0xE0 prefix (the cursor block, right Ctrl and Alt, ...)
};

// The bytes a press (make code) or release (break code, code | 0x80) of the key sends, the 0xE0
// prefix first for an extended key. Returns how many were written to bytes: 0, 1 or 2.
inline int set1_bytes(Set1Key key, bool pressed, uint8_t bytes[2]) {
  constexpr uint8_t EXTENDED_PREFIX = 0xE0;
  if (key.code == 0) return 0;
  int count = 0;
  if (key.extended) bytes[count++] = EXTENDED_PREFIX;
  bytes[count++] = pressed ? key.code : uint8_t(key.code | SCAN_BREAK_BIT);
  return count;
}
