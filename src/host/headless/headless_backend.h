// The backend without a display: time is virtual (the key feed's clock), presents are counted
// and can be written as PNG files or hashed, key events come only from the input script.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "host/backend.h"

// What --hash prints for a present: 64-bit FNV-1a of the 64000 frame bytes followed by the 768
// DAC bytes.
uint64_t frame_hash(const uint8_t* frame, const uint8_t* dac);

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;
  // frames_dir: where presented frames go ("" for none); shots: the presents to write (empty:
  // all); hash: one "frame N HASH" line per present on stdout.
  HeadlessBackend(std::string frames_dir, std::set<long> shots, bool hash);

  void set_mode(int) override {}
  void present(const uint8_t* frame, const uint8_t* dac) override;
  void refresh(const uint8_t*, const uint8_t*) override {}
  void poll() override {}
  void wait_for_event(int) override {}
  int64_t now_ms() override;
  void delay(unsigned) override {}

 private:
  void write_frame(const uint8_t* frame, const uint8_t* dac);

  std::string frames_dir_;
  std::set<long> shots_;
  bool hash_ = false;
  long presents_ = 0;
};
