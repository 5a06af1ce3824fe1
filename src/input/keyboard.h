// The key table: which keys are held, by PC set-1 scan code, and the most recent press.
#pragma once
#include <cstdint>

#include "platform/platform.h"

constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_BACKSPACE = 0x0E;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t SCAN_SPACE = 0x39;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_DOWN = 0x50;

extern uint8_t key_down[128];
extern uint8_t last_key;
extern void (*old_keyboard_vector)(uint8_t);

void install_keyboard();
void remove_keyboard();
void clear_keys();
// Entered with every scan byte the keyboard sends.
void keyboard_isr(uint8_t scan_byte);

// Every test of the table is a poll, which first lets due key events in.
bool key_is_down(uint8_t code);
uint8_t poll_last_key();
// Set last_key to 0, then wait for any key press (or quit).
void wait_any_key();
// Wait until the key is held, without clearing it first (or quit).
void wait_key_held(uint8_t code);
