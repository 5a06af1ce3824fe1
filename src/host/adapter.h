// The adapter between the platform layer's seam (platform/platform_seam.h) and the active
// device: the device shows and keeps time, the key feed decides when key events come in.
#pragma once
#include "host/device.h"

// The active device; a headless one until the host installs another. Installing one also
// connects the platform layer to the host.
Device& device();
void install_device(Device* d);
// Routes the platform layer's calls through the key feed to the active device.
void connect_host_to_platform();
