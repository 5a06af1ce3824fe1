// A device of the host (SDL2 window, headless, browser): what it shows, its events and its clock.
// The adapter (host/adapter.h) puts the key feed between the devices and the platform layer: a
// device hands live key bytes to key_feed().live_key() and asks for the end of a run with
// request_quit (host/run_end/run_end.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

class SettingsAccess;

class Device {
 public:
  virtual ~Device() = default;
  virtual void set_mode(int mode) = 0;
  // A counted present of the display memory through the DAC registers (768 6-bit values).
  virtual void present(const uint8_t* frame, const uint8_t* dac) = 0;
  // Shows the display memory now, outside the count of presents.
  virtual void refresh(const uint8_t* frame, const uint8_t* dac) = 0;
  // A poll: collect what the machine has (window events, live keys) and hand live key bytes
  // to key_feed().live_key(). The feed's own due events are let in by the caller afterwards.
  virtual void poll() = 0;
  // Block until something arrives or timeout_ms passes (window); headless returns at once.
  virtual void wait_for_event(int timeout_ms) = 0;
  virtual int64_t now_ms() = 0;
  virtual void delay(unsigned ms) = 0;
  // A short note for the player over the shown picture, never in the game's frames ("SAVED").
  virtual void show_note(const std::string&) {}
  // The title menu or the game loop starts a pass (LoopWaits::NONE: the title menu, whose
  // picture changes only when a key comes).
  virtual void loop_pass(LoopWaits) {}
  // Where a settings screen of the device reads and changes the settings.
  virtual void offer_settings(SettingsAccess*) {}
};
