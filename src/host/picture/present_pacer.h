// The 70 Hz rhythm of mode 13h's refresh, which the window and the page pace their presents to.
#pragma once
#include <cstdint>

class PresentPacer {
 public:
  static constexpr int REFRESH_HZ = 70;
  static constexpr int64_t INTERVAL_NS = 1000000000 / REFRESH_HZ;

  // interval_ns 0: presents are not paced at all.
  explicit PresentPacer(int64_t interval_ns = INTERVAL_NS) : interval_ns_(interval_ns) {}
  // The rhythm of --speed N: N times 70 presents a second; 0 for as fast as the machine goes.
  static PresentPacer at_speed(int speed) {
    return PresentPacer(speed > 0 ? INTERVAL_NS / speed : 0);
  }
  // The game's pauses go by the speed too, so a fast run is fast all through.
  static unsigned delay_at_speed(unsigned ms, int speed) {
    return speed > 0 ? ms / unsigned(speed) : 0;
  }

  // How long to wait, in nanoseconds of a steady clock, before the present asked for at now_ns.
  // A present that comes a whole frame late (after a wait for a key or a delay) goes out at once
  // and starts a new deadline, so the frames after it do not hurry to catch up; one that is only
  // a little late keeps the rhythm, so a busy machine still averages 70 a second.
  int64_t wait_before_present(int64_t now_ns) {
    if (interval_ns_ == 0) return 0;
    int64_t deadline = last_deadline_ + interval_ns_;
    if (!paced_ || now_ns >= deadline + interval_ns_) {
      paced_ = true;
      last_deadline_ = now_ns;
      return 0;
    }
    last_deadline_ = deadline;
    return now_ns < deadline ? deadline - now_ns : 0;
  }
  // A present let out unpaced (fast-forward): the next paced one starts a new deadline.
  void restart() { paced_ = false; }

 private:
  int64_t interval_ns_;
  int64_t last_deadline_ = 0;
  bool paced_ = false;
};
