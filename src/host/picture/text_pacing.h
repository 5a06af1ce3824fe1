// The player's text speed: how the presents and pauses made while a line is being typed (the
// text tap says when) are paced. The frames and their count never change, nor the game's clock:
// only the time the machine waits between them.
#pragma once
#include <cstdint>
#include <string>

#include "host/picture/present_pacer.h"

enum class TextSpeed {
  DESIGNED,  // as every other present: 70 a second, the typewriter's pauses in full
  FAST,      // four times as fast
  INSTANT,   // unpaced and without the pauses, every present still made
};
// "designed", "fast" or "instant"; parsing ignores case.
const char* text_speed_name(TextSpeed speed);
bool parse_text_speed(const std::string& text, TextSpeed& speed);

class TextPacing {
 public:
  // interval_ns: the pace of every other present (0: unpaced).
  TextPacing(TextSpeed speed, int64_t interval_ns);
  // How long to wait before the present asked for at now_ns.
  int64_t wait_before_present(int64_t now_ns);
  // A pause of the game as long as the machine should make it.
  unsigned pause_ms(unsigned ms) const;
  // A present let out unpaced (fast-forward): the next paced one starts a new deadline.
  void restart();

 private:
  bool typing_faster() const;
  TextSpeed speed_;
  PresentPacer pacer_;
  PresentPacer typing_pacer_;
};
