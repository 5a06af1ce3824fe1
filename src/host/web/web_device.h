// The browser page's device.
#pragma once
#include <string>

#include "host/device.h"
#include "host/picture/window_options.h"

// nullptr with error set when the program runs outside the page (under node).
Device* create_web_device(const WindowOptions& options, std::string& error);
