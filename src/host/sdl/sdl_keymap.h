// SDL's physical keys as the PC set-1 scan codes a keyboard controller would deliver.
#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <string>

#include "host/keys/set1_key.h"

Set1Key set1_key_for(SDL_Scancode scancode);

// set1_bytes of the key at this position.
int set1_bytes_for(SDL_Scancode scancode, bool pressed, uint8_t bytes[2]);

// A key of the machine by its name in the settings ("F12", "Keypad 8", "Alt+Return"): SDL's
// name of the key, ignoring case, with "Alt+" before it when it needs an Alt key held.
struct HostKey {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  bool alt = false;
};
// False for a name that is no key.
bool parse_host_key(const std::string& name, HostKey& key);
