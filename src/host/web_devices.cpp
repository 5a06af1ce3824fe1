#include "host/devices.h"
#include "host/web/web_device.h"

Device* create_window_device(const WindowOptions& options, std::string& error) {
  return create_web_device(options, error);
}

// The page keeps no keys of its own: its save and screenshot are buttons, and F5 and F12 stay the
// browser's. A window key named in the settings is let through and means nothing here.
bool device_knows_key(const std::string& name) { return !name.empty(); }
