/*
 * Counts presents and, as configured, prints a hash line for each and writes the chosen ones as
 * PNG files. The same count numbers the hash lines, the choice in shots_ and the file names.
 */
#include "host/headless/headless_device.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "host/picture/frame_hash.h"
#include "host/run_end/run_end.h"
#include "host/run_end/stdout_check.h"
#include "host/storage/picture_files.h"
#include "platform/platform.h"

HeadlessDevice::HeadlessDevice(std::function<int64_t()> clock, std::string frames_dir,
                               std::set<long> shots, FrameHash hash)
    : clock_(std::move(clock)),
      frames_dir_(std::move(frames_dir)),
      shots_(std::move(shots)),
      hash_(hash) {}

void HeadlessDevice::present(const uint8_t* frame, const uint8_t* dac) {
  // Raised first, so the first present is number 1.
  ++presents_;
  if (hash_ != FrameHash::NONE) {
    std::printf("frame %ld %016" PRIx64 "\n", presents_, frame_hash(hash_, frame, dac));
    check_stdout_written();
  }
  bool wanted = shots_.empty() || shots_.count(presents_) != 0;
  if (!frames_dir_.empty() && wanted) write_frame(frame, dac);
}

void HeadlessDevice::write_frame(const uint8_t* frame, const uint8_t* dac) {
  // Room for the longest 64-bit count: 7 + 19 + 4 characters and the terminator make 31.
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06ld.png", presents_);
  std::string error;
  if (!write_frame_png(frames_dir_ + name, frame, dac, error)) {
    fail_output(error + ": the run stops");
  }
}
