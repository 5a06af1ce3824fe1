// The page's physical keys (KeyboardEvent.code, which names a key by its place whatever the
// layout) as the PC set-1 scan codes a keyboard controller would deliver. Plain C++, so the
// native tests check it beside the window's map.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/keys/set1_key.h"

Set1Key set1_key_for_code(std::string_view code);
// The window's name for the key of a code ("KeyW" is "W", "ArrowUp" "Up"), so the page's
// settings name keys as the window's settings file does; "" for a code it has no name for.
std::string_view window_key_name_for_code(std::string_view code);
// The code of a key by the window's name, without regard to case; "" for a name of no key.
std::string_view code_for_window_key_name(std::string_view name);
// Every code the map knows, in its order.
const std::vector<std::string_view>& page_key_codes();
