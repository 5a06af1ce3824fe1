/*
 * Checks the text print_statistics writes for a start tick, an end tick and a frame count, by
 * capturing standard output and comparing it whole, rules included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shell/statistics.h"

namespace {

const std::string RULE = "*************************************\n";

std::string statistics(int32_t start, int32_t end, double frames) {
  testing::internal::CaptureStdout();
  print_statistics(start, end, frames);
  return testing::internal::GetCapturedStdout();
}

struct StatisticsCase {
  const char* name;
  int32_t start;
  int32_t end;
  double frames;
  const char* lines;
};

TEST(Statistics, SixLinesWithZeroForRatiosThatHaveNoFiniteValue) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  // The ticks run at 18.2 a second, so 282 - 100 = 182 ticks are 10 seconds and 91 are 5. In the
  // wrapped case the end lies 1 + 181 = 182 steps past the largest value, so the difference must
  // be taken modulo 2^32.
  const StatisticsCase cases[] = {
      {"ten seconds of ten frames", 100, 282, 10.0,
       "second : 10.000000\nframe  : 10.000000\nsec/frame : 1.000000\nframe/sec : 1.000000\n"},
      {"no frames", 0, 91, 0.0,
       "second : 5.000000\nframe  : 0.000000\nsec/frame : 0.000000\nframe/sec : 0.000000\n"},
      {"no ticks", 7, 7, 5.0,
       "second : 0.000000\nframe  : 5.000000\nsec/frame : 0.000000\nframe/sec : 0.000000\n"},
      {"a clock that wrapped", MAX, std::numeric_limits<int32_t>::min() + 181, 20.0,
       "second : 10.000000\nframe  : 20.000000\nsec/frame : 0.500000\nframe/sec : 2.000000\n"},
  };
  for (const StatisticsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statistics(c.start, c.end, c.frames), RULE + c.lines + RULE);
  }
}

}  // namespace
