// Which keys of the machine give each game key the game reads, several per game key (W beside
// the Up arrow, Z beside Space), by the window's key names. A machine key not listed under
// any of these game keys gives its own key, as on the old keyboard.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/keys/set1_key.h"

struct KeyBinding {
  uint8_t code;         // the game key's set-1 make code
  std::string setting;  // its line in the settings: "key-up"
  std::vector<std::string> host_keys;
};

// The game keys with a line in the settings, each given by its own keys by default.
std::vector<KeyBinding> default_key_bindings();

// "Up, W" into its names; empty names are dropped.
std::vector<std::string> split_key_list(const std::string& text);
std::string join_key_list(const std::vector<std::string>& names);

// What each of a device's keys gives the game under these bindings: own[i] is key i's own key,
// and key_named finds a device key by its name in the settings (-1 for none). A key gives its
// own key unless that game key has a line of its own; then only the keys listed there give it,
// each keeping its own prefix when it is the game key's own. Nothing is a code of 0.
std::vector<Set1Key> bound_keys(const std::vector<KeyBinding>& bindings,
                                const std::vector<Set1Key>& own,
                                const std::function<int(const std::string& name)>& key_named);
