/*
 * Merges presses and releases from many sources into one stream of key events through send_. press
 * adds its source to the key's holders and release takes it out, so just the first arrival and the
 * last departure are sent. A first press also arms the repeat, which goes out when tick is called
 * with a time from the same clock.
 */
#include "host/controls/held_keys.h"

#include <vector>

void HeldKeys::set_repeat(int64_t delay_ms, int64_t interval_ms) {
  repeat_delay_ms_ = delay_ms;
  // At least 1, so each repeat moves the due time forward.
  repeat_interval_ms_ = interval_ms > 0 ? interval_ms : 1;
}

bool HeldKeys::repeats_here(const Held& held) const {
  for (const Holder& holder : held.by) {
    if (holder.self_repeating) return false;
  }
  return true;
}

void HeldKeys::press(KeySource source, uint8_t make_code, bool extended, bool self_repeating,
                     int64_t now_ms) {
  auto found = holders_.find(make_code);
  if (found != holders_.end()) {
    found->second.by.insert(Holder{source, self_repeating});
    return;
  }
  Held& held = holders_[make_code];
  held.extended = extended;
  held.by.insert(Holder{source, self_repeating});
  repeat_code_ = make_code;
  next_repeat_ms_ = now_ms + repeat_delay_ms_;
  send_(make_code, extended, true);
}

void HeldKeys::release(KeySource source, uint8_t make_code) {
  auto found = holders_.find(make_code);
  // Holders compare by source alone, so false here also finds one stored as self-repeating.
  if (found == holders_.end() || !found->second.by.erase(Holder{source, false})) return;
  if (!found->second.by.empty()) return;
  bool extended = found->second.extended;
  holders_.erase(found);
  if (repeat_code_ == make_code) repeat_code_ = -1;
  send_(make_code, extended, false);
}

void HeldKeys::machine_repeat(KeySource source, uint8_t make_code) {
  auto found = holders_.find(make_code);
  if (found == holders_.end() || !found->second.by.count(Holder{source, false})) return;
  send_(make_code, found->second.extended, true);
}

void HeldKeys::release_sources(KeySource first, KeySource last) {
  std::vector<std::pair<KeySource, uint8_t>> taken;
  for (const auto& [code, held] : holders_) {
    for (const Holder& holder : held.by) {
      if (holder.source >= first && holder.source <= last) taken.push_back({holder.source, code});
    }
  }
  // release erases from the containers walked above, hence the list gathered first.
  for (const auto& [source, code] : taken) release(source, code);
}

void HeldKeys::tick(int64_t now_ms) {
  if (repeat_code_ < 0 || next_repeat_ms_ > now_ms) return;
  const Held& held = holders_.at(uint8_t(repeat_code_));
  if (!repeats_here(held)) return;
  // A machine that kept the game busy for a while gets one repeat, not a burst of them.
  next_repeat_ms_ += repeat_interval_ms_;
  // Due at 500, interval 100, now 950: 600 is already past, so the next is 1050.
  if (next_repeat_ms_ <= now_ms) next_repeat_ms_ = now_ms + repeat_interval_ms_;
  send_(uint8_t(repeat_code_), held.extended, true);
}
