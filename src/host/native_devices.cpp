/*
 * Meets the host's device interface with SDL: windows and key names are both passed to the SDL
 * code.
 */
#include "host/devices.h"

#include "host/sdl/sdl_device.h"
#include "host/sdl/sdl_keymap.h"

Device* create_window_device(const WindowOptions& options, std::string& error) {
  return create_sdl_device(options, error);
}

bool device_knows_key(const std::string& name) {
  HostKey key;
  return parse_host_key(name, key);
}
