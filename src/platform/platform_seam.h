// The seam between the platform layer and the program around the game, in both directions.
// The host implements PlatformSeam and installs it, and calls the functions below it back.
// Nothing of the host is known here.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

// What the platform layer calls on the installed seam.
class PlatformSeam {
 public:
  virtual ~PlatformSeam() = default;
  virtual void enter_mode(int mode) = 0;
  // A counted present of the display memory through the 768 6-bit colour register values.
  virtual void finish_frame(const uint8_t* frame, const uint8_t* dac) = 0;
  // Shows the display memory now, outside the count of presents.
  virtual void show_display(const uint8_t* frame, const uint8_t* dac) = 0;
  // Lets the key events that are due in, through platform_deliver_key.
  virtual void pump_keys() = 0;
  // A blocking wait whose condition is still false: lets the next key event in, waiting for
  // one if need be, or ends the run when none can come.
  virtual void wait_keys() = 0;
  virtual void loop_pass(LoopWaits waits) = 0;
  virtual int64_t read_clock_ms() = 0;
  virtual void pause_ms(unsigned ms) = 0;
  // Saves, as platform.h describes them.
  virtual void store_save(const std::string& bytes) = 0;
  virtual bool fetch_save(std::string& bytes, std::string& name) = 0;
  virtual bool load_at_start() = 0;
  virtual void frame_top() = 0;
};

// nullptr goes back to the built-in seam: nothing shown, no keys, and a wait ends the run.
void install_platform_seam(PlatformSeam* seam);

// What the host calls back.
// Hands one scan byte to the game's installed key handler.
void platform_deliver_key(uint8_t scan_byte);
// Ends the run at the game's next chance; the first request's status stands.
void platform_request_quit(int status);
// An output the run was asked for failed: status 1, even when the run was already ending, so a
// failure is never reported as success.
void platform_fail_run();
// The player asked for a save: the game makes it at the top of its next game-loop frame.
void platform_request_save();
// A fresh run: no quit asked, status 0, no save asked.
void platform_clear_quit();
// The seed given to the program, or -1 for the calendar time.
void platform_set_seed_override(long seed);
