/*
 * Gives the default bindings, converts key lists between text and names, and works out what each
 * device key sends. The names listed in the bindings are looked up through key_named to fill that
 * last table.
 */
#include "host/controls/key_bindings.h"

#include "input/keyboard.h"

std::vector<KeyBinding> default_key_bindings() {
  return {
      {SCAN_UP, "key-up", {"Up", "Keypad 8"}},
      {SCAN_DOWN, "key-down", {"Down", "Keypad 2"}},
      {SCAN_LEFT, "key-left", {"Left", "Keypad 4"}},
      {SCAN_RIGHT, "key-right", {"Right", "Keypad 6"}},
      {SCAN_SPACE, "key-space", {"Space"}},
      {SCAN_ENTER, "key-enter", {"Return", "Keypad Enter"}},
      {SCAN_BACKSPACE, "key-backspace", {"Backspace"}},
      {SCAN_ESC, "key-esc", {"Escape"}},
  };
}

std::vector<std::string> split_key_list(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    size_t first = text.find_first_not_of(" \t", start);
    size_t last = text.find_last_not_of(" \t", comma == 0 ? 0 : comma - 1);
    // In "Up, , W" the search for the middle piece stops on the second comma itself, so first
    // equals comma and the piece is dropped.
    if (first < comma && last != std::string::npos && last >= first) {
      names.push_back(text.substr(first, last - first + 1));
    }
    start = comma + 1;
  }
  return names;
}

std::string join_key_list(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::vector<Set1Key> bound_keys(const std::vector<KeyBinding>& bindings,
                                const std::vector<Set1Key>& own,
                                const std::function<int(const std::string& name)>& key_named) {
  std::vector<Set1Key> bound = own;
  // Clearing is a pass of its own before the filling, or it would wipe keys just bound.
  for (Set1Key& key : bound) {
    for (const KeyBinding& binding : bindings) {
      if (binding.code == key.code) key = Set1Key{};
    }
  }
  // A key listed under two game keys ends with the later binding; names the device lacks are
  // skipped.
  for (const KeyBinding& binding : bindings) {
    for (const std::string& name : binding.host_keys) {
      int index = key_named(name);
      if (index < 0 || index >= int(own.size())) continue;
      const Set1Key& its_own = own[size_t(index)];
      bound[size_t(index)] =
          Set1Key{binding.code, its_own.code == binding.code && its_own.extended};
    }
  }
  return bound;
}
