// The device without a display: time is virtual (the key feed's clock), presents are counted
// and can be written as PNG files or hashed, key events come only from the input script.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "host/device.h"
#include "host/picture/frame_hash.h"

class HeadlessDevice : public Device {
 public:
  // clock: the run's virtual time in milliseconds (the key feed's). frames_dir: where presented
  // frames go ("" for none); shots: the presents to write (empty: all); hash: unless NONE, one
  // "frame N HASH" line per present on stdout.
  explicit HeadlessDevice(std::function<int64_t()> clock, std::string frames_dir = "",
                          std::set<long> shots = {}, FrameHash hash = FrameHash::NONE);

  void set_mode(int) override {}
  void present(const uint8_t* frame, const uint8_t* dac) override;
  void refresh(const uint8_t*, const uint8_t*) override {}
  void poll() override {}
  void wait_for_event(int) override {}
  int64_t now_ms() override { return clock_(); }
  void delay(unsigned) override {}

 private:
  void write_frame(const uint8_t* frame, const uint8_t* dac);

  std::function<int64_t()> clock_;
  std::string frames_dir_;
  std::set<long> shots_;
  FrameHash hash_ = FrameHash::NONE;
  long presents_ = 0;
};
