// What the window device is asked for: every one of these is a setting.
#pragma once
#include <string>
#include <vector>

#include "host/controls/held_keys.h"
#include "host/controls/key_bindings.h"
#include "host/controls/pad_input.h"
#include "host/picture/text_pacing.h"
#include "host/picture/window_layout.h"

// How the picture reaches the screen: scaled by the processor into the window's own surface,
// or by a graphics card's renderer where SDL has one.
enum class WindowRenderer { SOFTWARE, GPU };

struct WindowOptions {
  int scale = 0;        // whole factor of the 320 x 200 picture; 0: largest that fits
  bool aspect = false;  // the 4:3 shape of the old display
  bool fullscreen = false;
  Scaling scaling = Scaling::WHOLE;
  WindowRenderer renderer = WindowRenderer::SOFTWARE;
  int speed = 1;  // times 70 presents a second; 0: as fast as the machine goes
  TextSpeed text_speed = TextSpeed::DESIGNED;
  int auto_page_ms = 0;  // a wait for any key turns the page by itself after this; 0: never
  std::string title;     // empty: "rpg"
  std::string screenshot_folder;  // empty: the user's pictures folder, then rpg/
  // Keys the window keeps for itself, by the window's key names, "Alt+" before one that needs Alt.
  std::string screenshot_key = "F12";
  std::string fullscreen_key = "Alt+Return";
  std::string save_key = "F5";
  std::string load_key = "F9";
  std::string save_slot_key = "F6";
  std::string load_slot_key = "F4";
  std::string backlog_key = "F7";
  std::string settings_key = "F2";
  std::string fast_forward_key = "Tab";
  std::string voice_key = "F8";
  bool voice = false;  // speak each page through the desktop's speech service
  std::vector<KeyBinding> keys = default_key_bindings();
  PadMapping pad;
  int repeat_delay_ms = int(HeldKeys::DEFAULT_REPEAT_DELAY_MS);
  int repeat_interval_ms = int(HeldKeys::DEFAULT_REPEAT_INTERVAL_MS);
};
