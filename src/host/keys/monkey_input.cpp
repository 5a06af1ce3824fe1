/*
 * Makes a stream of key events from a seed, flipping one key between up and down at each, with the
 * held flags kept index by index beside the key codes.
 */
#include "host/keys/monkey_input.h"

#include "host/keys/key_names.h"
#include "platform/platform.h"

namespace {

const char* const GAME_KEYS[] = {"Up", "Down", "Left", "Right", "Space", "Enter", "Backspace"};

}  // namespace

MonkeyInput::MonkeyInput(uint32_t seed, bool with_esc) : state_(seed) {
  for (const char* name : GAME_KEYS) keys_.push_back(uint8_t(scan_code_for_name(name)));
  if (with_esc) keys_.push_back(uint8_t(scan_code_for_name("Esc")));
  held_.assign(keys_.size(), false);
}

// The splitmix64 step: small, well mixed, and the same numbers for a seed on every platform.
uint32_t MonkeyInput::draw(uint32_t count) {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return uint32_t(z % count);
}

KeyEvent MonkeyInput::next_event() {
  KeyEvent event;
  event.kind = KEY_AFTER_PREVIOUS;
  // Gaps run from 0 to 15, and 0 puts two events on one present. The gap is drawn before the key;
  // swapping the draws changes a seed's sequence.
  event.present = long(draw(uint32_t(MAX_GAP + 1)));
  size_t key = draw(uint32_t(keys_.size()));
  event.scan_byte = held_[key] ? uint8_t(keys_[key] | SCAN_BREAK_BIT) : keys_[key];
  held_[key] = !held_[key];
  return event;
}
