#include "host/devices.h"

#include "host/picture/display_picture.h"
#include "host/sdl/sdl_device.h"

Device* create_window_device(const WindowOptions& options, std::string& error) {
  return create_sdl_device(options, error);
}

bool build_writes_png() { return true; }

bool write_frame_png(const std::string& path, const uint8_t* frame, const uint8_t* dac,
                     std::string& error) {
  return write_indexed_png(path, display_picture(frame, dac), Durability::UNSYNCED, error);
}
