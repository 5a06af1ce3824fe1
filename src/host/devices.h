// What one build of the program has that another lacks: the native build opens an SDL2 window
// and writes PNG files, the browser build shows the game in its page and has no PNG writer.
#pragma once
#include <cstdint>
#include <string>

#include "host/device.h"
#include "host/picture/window_options.h"

// The device a player sees the game on; nullptr with error set when it cannot be had.
Device* create_window_device(const WindowOptions& options, std::string& error);

// False when the build cannot write PNG files, so --frames is refused before the run starts.
bool build_writes_png();
// The shown picture as an indexed PNG file; false with error set.
bool write_frame_png(const std::string& path, const uint8_t* frame, const uint8_t* dac,
                     std::string& error);
