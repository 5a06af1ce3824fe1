// SDL's physical keys as the PC set-1 scan codes a keyboard controller would deliver.
#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <string>

#include "host/controls/host_key_name.h"
#include "host/keys/set1_key.h"

Set1Key set1_key_for(SDL_Scancode scancode);

// A key of the machine by its name in the settings (host/controls/host_key_name.h): SDL's name
// of the key, ignoring case.
struct HostKey {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  bool alt = false;
};
// False for a name that is no key.
bool parse_host_key(const std::string& name, HostKey& key);
