// Which sources (keyboard keys, pad buttons) hold each game key. The game sees one press when the
// first source takes a key and one release when the last lets go, so two ways of holding a key
// never tell it the key came up while one of them still holds it. Keys the machine does not
// repeat itself (pad buttons) repeat here like a held keyboard key. Shared by every device.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "host/keys/set1_key.h"

// Anything that can hold a key; devices number their own (a keyboard key, a pad's control).
using KeySource = uint32_t;

class HeldKeys {
 public:
  static constexpr int64_t DEFAULT_REPEAT_DELAY_MS = TYPEMATIC_DELAY_MS;
  static constexpr int64_t DEFAULT_REPEAT_INTERVAL_MS = TYPEMATIC_INTERVAL_MS;

  // The game key's set-1 make code; extended: sent after an 0xE0 prefix.
  using Send = std::function<void(uint8_t make_code, bool extended, bool pressed)>;
  explicit HeldKeys(Send send) : send_(std::move(send)) {}
  void set_repeat(int64_t delay_ms, int64_t interval_ms);

  // self_repeating: the source repeats by itself (the keyboard's own auto-repeat), so no
  // repeats are added for it.
  void press(KeySource source, uint8_t make_code, bool extended, bool self_repeating,
             int64_t now_ms);
  void release(KeySource source, uint8_t make_code);
  // A repeat the machine made for a key this source holds.
  void machine_repeat(KeySource source, uint8_t make_code);
  // Releases every key the sources from first to last hold (a pad unplugged).
  void release_sources(KeySource first, KeySource last);
  // Sends the repeat due by now, if any.
  void tick(int64_t now_ms);
  bool any_down() const { return !holders_.empty(); }

 private:
  struct Holder {
    KeySource source;
    bool self_repeating;
    bool operator<(const Holder& other) const { return source < other.source; }
  };
  struct Held {
    bool extended = false;
    std::set<Holder> by;
  };
  bool repeats_here(const Held& held) const;

  Send send_;
  int64_t repeat_delay_ms_ = DEFAULT_REPEAT_DELAY_MS;
  int64_t repeat_interval_ms_ = DEFAULT_REPEAT_INTERVAL_MS;
  std::map<uint8_t, Held> holders_;
  // Like a keyboard, only the most recent press repeats.
  int repeat_code_ = -1;
  int64_t next_repeat_ms_ = 0;
};
