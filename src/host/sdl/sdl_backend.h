// The SDL2 window backend.
#pragma once
#include <string>

#include "host/backend.h"
#include "host/sdl/window_options.h"

// nullptr with error set when no window can be opened.
Backend* create_sdl_backend(const WindowOptions& options, std::string& error);

// How many times the window has converted and sent a picture, so tests can see that an
// unchanged present costs nothing; -1 when b is not the window backend.
long window_uploads(const Backend& b);
// How many window rows those sends covered (rows of the 320 x 200 texture with a renderer).
long window_rows_sent(const Backend& b);
