// The page's physical keys (KeyboardEvent.code, which names a key by its place whatever the
// layout) as the PC set-1 scan codes a keyboard controller would deliver. Plain C++, so the
// native tests check it beside the window's map.
#pragma once
#include <cstdint>
#include <string_view>

#include "host/keys/set1_key.h"

Set1Key set1_key_for_code(std::string_view code);
