// Which keys of the machine give each game key the game reads, several per game key (W beside
// the Up arrow, Z beside Space), by the window's key names. A machine key not listed under
// any of these game keys gives its own key, as on the old keyboard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
