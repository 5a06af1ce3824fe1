// The SDL2 window device.
#pragma once
#include <string>

#include "host/device.h"
#include "host/picture/window_options.h"

// nullptr with error set when no window can be opened.
Device* create_sdl_device(const WindowOptions& options, std::string& error);

// How many times the window has converted and sent a picture, so tests can see that an
// unchanged present costs nothing; -1 when b is not the window device.
long window_uploads(const Device& b);
// How many window rows those sends covered (rows of the 320 x 200 texture with a renderer).
long window_rows_sent(const Device& b);
