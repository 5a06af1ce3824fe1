// The SDL2 window backend.
#pragma once
#include <string>

#include "platform/backend.h"

// nullptr with error set when no window can be opened.
Backend* create_sdl_backend(const PlatformOptions& options, std::string& error);
