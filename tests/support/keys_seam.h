// The game's tests drive it from key scripts through the key feed alone, with no device and
// nothing else of the host: this seam routes the platform layer's presents, polls, waits, loop
// passes and pauses to the feed, whose virtual clock is the game's clock, as the host's adapter
// does for the headless device.
#pragma once
#include "platform/platform_seam.h"

class KeysSeam : public PlatformSeam {
 public:
  void enter_mode(int) override {}
  void finish_frame(const uint8_t* frame, const uint8_t* dac) override;
  void show_display(const uint8_t*, const uint8_t*) override {}
  void pump_keys() override;
  void wait_keys() override;
  void loop_pass(LoopWaits waits) override;
  int64_t read_clock_ms() override;
  void pause_ms(unsigned ms) override;
  void store_save(const std::string&) override {}
  bool fetch_save(std::string&, std::string&) override { return false; }
  bool load_at_start() override { return false; }
  void frame_top() override;
};

// Installs the one shared KeysSeam.
void connect_keys_to_platform();
