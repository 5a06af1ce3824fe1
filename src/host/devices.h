// What one build of the program has that another lacks: the native build opens an SDL2 window,
// the browser build shows the game in its page.
#pragma once
#include <string>

#include "host/device.h"
#include "host/picture/window_options.h"

// The device a player sees the game on; nullptr with error set when it cannot be had.
Device* create_window_device(const WindowOptions& options, std::string& error);

// Whether the window's device has a key of this name (without an "Alt+"), for the settings of
// the window's own keys and the key bindings (host/controls/host_key_name.h).
bool device_knows_key(const std::string& name);
