/*
 * Chooses between two pacers, one for ordinary presents and one for those made while a line is
 * being typed, and shortens pauses in the same way.
 */
#include "host/picture/text_pacing.h"

#include <strings.h>

#include "story/text_tap.h"

namespace {

constexpr int FAST_FACTOR = 4;
// The order must match TextSpeed, as the index is cast to and from it.
const char* const NAMES[] = {"designed", "fast", "instant"};

}  // namespace

const char* text_speed_name(TextSpeed speed) { return NAMES[int(speed)]; }

bool parse_text_speed(const std::string& text, TextSpeed& speed) {
  for (int i = 0; i < 3; ++i) {
    if (strcasecmp(text.c_str(), NAMES[i]) == 0) {
      speed = TextSpeed(i);
      return true;
    }
  }
  return false;
}

// An interval of 0 leaves the typing pacer unpaced, which is how INSTANT works.
TextPacing::TextPacing(TextSpeed speed, int64_t interval_ns)
    : speed_(speed),
      pacer_(interval_ns),
      typing_pacer_(speed == TextSpeed::INSTANT ? 0 : interval_ns / FAST_FACTOR) {}

bool TextPacing::typing_faster() const {
  return speed_ != TextSpeed::DESIGNED && line_being_typed();
}

int64_t TextPacing::wait_before_present(int64_t now_ns) {
  // Each rhythm starts anew when the other one has been keeping time.
  if (typing_faster()) {
    pacer_.restart();
    return typing_pacer_.wait_before_present(now_ns);
  }
  typing_pacer_.restart();
  return pacer_.wait_before_present(now_ns);
}

unsigned TextPacing::pause_ms(unsigned ms) const {
  if (!typing_faster()) return ms;
  // The division drops the fraction: a pause of 50 ms becomes 12 at FAST.
  return speed_ == TextSpeed::INSTANT ? 0 : ms / FAST_FACTOR;
}

void TextPacing::restart() {
  pacer_.restart();
  typing_pacer_.restart();
}
