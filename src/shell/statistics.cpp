/*
 * Turns two clock readings and a frame count into seconds and two frame rates on the console, at
 * 18.2 ticks a second: 364 ticks and 728 frames print 20 seconds and 36.4 frames a second.
 */
#include "shell/statistics.h"

#include <cstdio>

namespace {

constexpr double CLOCK_TICKS_PER_SECOND = 18.2;

}  // namespace

void print_statistics(int32_t start_ticks, int32_t end_ticks, double frames) {
  // 32-bit subtraction that wraps instead of overflowing.
  double ticks = double(int32_t(uint32_t(end_ticks) - uint32_t(start_ticks)));
  std::printf("*************************************\n");
  std::printf("second : %f\n", ticks / CLOCK_TICKS_PER_SECOND);
  std::printf("frame  : %f\n", frames);
  std::printf("sec/frame : %f\n", frames != 0.0 ? (ticks / frames) / CLOCK_TICKS_PER_SECOND : 0.0);
  std::printf("frame/sec : %f\n", ticks != 0.0 ? (frames * CLOCK_TICKS_PER_SECOND) / ticks : 0.0);
  std::printf("*************************************\n");
}
