// The 70 Hz rhythm of presents, at the speeds the window and the page are given.
#include "host/picture/present_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentPacer, EachSpeedPacesItsPresentsAndItsPauses) {
  const struct {
    // 700 divides evenly by 1, 2 and 7, so the expected delays need no rounding rule.
    int speed;
    int64_t interval_ns;
    unsigned delay_of_700_ms;
  } cases[] = {
      {1, PresentPacer::INTERVAL_NS, 700},
      {2, PresentPacer::INTERVAL_NS / 2, 350},
      {7, PresentPacer::INTERVAL_NS / 7, 100},
      {0, 0, 0},  // as fast as the machine goes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    PresentPacer pacer = PresentPacer::at_speed(c.speed);
    const int64_t start = 5000000000;
    EXPECT_EQ(pacer.wait_before_present(start), 0) << "the first present goes out at once";
    // Asked again at the same moment, the pacer has used up none of the gap, so the wait is the
    // whole interval of that speed.
    EXPECT_EQ(pacer.wait_before_present(start), c.interval_ns) << "the next waits one interval";
    EXPECT_EQ(PresentPacer::delay_at_speed(700, c.speed), c.delay_of_700_ms);
  }
}

TEST(PresentPacer, APresentAWholeFrameLateStartsANewRhythm) {
  PresentPacer pacer;
  EXPECT_EQ(pacer.wait_before_present(0), 0);
  // The second present was due at one interval and comes at three. The next is counted from this
  // late one; in the old rhythm it would be due at two intervals, already past, and would not
  // wait.
  const int64_t late = 3 * PresentPacer::INTERVAL_NS;
  EXPECT_EQ(pacer.wait_before_present(late), 0);
  EXPECT_EQ(pacer.wait_before_present(late), PresentPacer::INTERVAL_NS)
      << "the frames after it do not hurry to catch up";
}

}  // namespace
