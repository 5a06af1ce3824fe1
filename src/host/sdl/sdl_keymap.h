// SDL's physical keys as the PC set-1 scan codes a keyboard controller would deliver.
#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <string>

struct Set1Key {
  uint8_t code = 0;       // make code below 0x80; 0 for a key the table does not know
  bool extended = false;  // sent after an 0xE0 prefix (the cursor block, right Ctrl and Alt, ...)
};

Set1Key set1_key_for(SDL_Scancode scancode);

// The bytes a press (make code) or release (break code, code | 0x80) of the key sends, the 0xE0
// prefix first for an extended key. Returns how many were written to bytes: 0, 1 or 2.
int set1_bytes(Set1Key key, bool pressed, uint8_t bytes[2]);
int set1_bytes_for(SDL_Scancode scancode, bool pressed, uint8_t bytes[2]);

// A key of the machine by its name in the settings ("F12", "Keypad 8", "Alt+Return"): SDL's
// name of the key, ignoring case, with "Alt+" before it when it needs an Alt key held.
struct HostKey {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  bool alt = false;
};
// False for a name that is no key.
bool parse_host_key(const std::string& name, HostKey& key);
