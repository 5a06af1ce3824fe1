// Random key input for soak runs (--monkey SEED): presses and releases of the keys the game
// reads, at random presents, drawn from a generator of its own so the game's random numbers
// are the same as in any other run with its seed.
#pragma once
#include <cstdint>
#include <vector>

#include "host/keys/key_script.h"

class MonkeyInput {
 public:
  // Esc ends the game, so it is one of the keys only when asked for.
  MonkeyInput(uint32_t seed, bool with_esc);
  // The next event, timed in presents after the previous one: a press of a key that is up or
  // the release of one that is held.
  KeyEvent next_event();

  // Events come at most this many presents apart.
  static constexpr long MAX_GAP = 15;

 private:
  uint32_t draw(uint32_t count);

  uint64_t state_;
  std::vector<uint8_t> keys_;
  std::vector<bool> held_;
};
