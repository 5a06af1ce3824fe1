// The shown picture as indexed PNG files: the headless device's frames and the window's
// screenshots. The browser build has no PNG writer and writes none.
#pragma once
#include <cstdint>
#include <string>

// False when the build cannot write PNG files, so --frames is refused before the run starts.
bool build_writes_png();
// The shown picture as an indexed PNG file; false with error set.
bool write_frame_png(const std::string& path, const uint8_t* frame, const uint8_t* dac,
                     std::string& error);
// A screenshot: the picture into the first free rpg-NNNN.png of folder (empty: the default
// screenshot folder), saying on stderr where it went or why it did not.
void save_screenshot(const std::string& folder, const uint8_t* frame, const uint8_t* dac);
