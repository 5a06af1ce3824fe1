// The game's own generator, the portable linear congruential one, computed in 32 bits so every
// platform and compiler draws the same sequence for a seed.
#include "platform/platform.h"

namespace {

uint32_t next_value = 1;

}  // namespace

void game_srand(unsigned seed) { next_value = seed; }

uint32_t game_rand_state() { return next_value; }

int game_rand() {
  next_value = next_value * 1103515245u + 12345u;
  return int((next_value / 65536u) % 32768u);
}
