// A key of the machine by its name in the settings ("F12", "Keypad 8", "Alt+Return"): the
// device's own name of the key, with "Alt+" before it when it needs an Alt key held. Which names
// are keys is the device's to say (device_knows_key, host/devices.h).
#pragma once
#include <string>

struct HostKeyName {
  std::string key;  // the device's name of the key, without the Alt
  bool alt = false;
};

// "Alt+" is matched without regard to case.
HostKeyName split_host_key_name(const std::string& name);
