/*
 * Keeps a table of held keys that the handler updates one scan byte at a time and that polls read
 * after letting due events in. The waits poll, check for a quit, then block until something may
 * have changed.
 */
#include "input/keyboard.h"

#include <cstring>

#include "platform/platform.h"

uint8_t key_down[128];
uint8_t last_key;
void (*old_keyboard_vector)(uint8_t);

void install_keyboard() {
  clear_keys();
  old_keyboard_vector = platform_key_handler();
  platform_set_key_handler(keyboard_isr);
}

void remove_keyboard() { platform_set_key_handler(old_keyboard_vector); }

void clear_keys() {
  std::memset(key_down, 0, sizeof key_down);
  last_key = 0;
}

// Esc pressed sends 01h and sets entry 1; released it sends 81h, which clears entry 1 but leaves
// last_key.
void keyboard_isr(uint8_t scan_byte) {
  if (scan_byte < SCAN_BREAK_BIT) {
    key_down[scan_byte] = 1;
    last_key = scan_byte;
  } else {
    // Prefix and acknowledge bytes land here too and clear an entry from 60h up.
    key_down[scan_byte - SCAN_BREAK_BIT] = 0;
  }
}

bool key_is_down(uint8_t code) {
  pump_keys();
  return code < SCAN_BREAK_BIT && key_down[code] != 0;
}

uint8_t poll_last_key() {
  pump_keys();
  return last_key;
}

void wait_any_key() {
  last_key = 0;
  for (;;) {
    if (poll_last_key()) break;
    if (quit_requested()) break;
    wait_keys();
  }
}

void wait_key_held(uint8_t code) {
  for (;;) {
    if (key_is_down(code)) break;
    if (quit_requested()) break;
    wait_keys();
  }
}
