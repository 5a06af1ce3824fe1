#include "host/devices.h"
#include "host/web/dom_keymap.h"
#include "host/web/web_device.h"

Device* create_window_device(const WindowOptions& options, std::string& error) {
  return create_web_device(options, error);
}

// The page's keys go by the window's names. Its save and screenshot are buttons, and F5 and F12
// stay the browser's: a window key named in the settings is let through and means nothing here.
bool device_knows_key(const std::string& name) { return !code_for_window_key_name(name).empty(); }
