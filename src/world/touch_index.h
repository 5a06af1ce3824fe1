// The active actors by the row of their feet, so that who touches an actor is found among
// those on its row instead of in the whole table. Touching needs equal y, so a move along a
// row leaves the index as it is; a move to another row must be told to it.
#pragma once
#include <cstdint>

#include "world/actors.h"

class TouchIndex {
 public:
  // Built from the actor table as it is now.
  TouchIndex();
  // The lowest-numbered active actor other than n that touches n where n stands now, or -1;
  // the same actor a scan of the whole table finds first. n itself may stand anywhere.
  int16_t first_touching(int16_t n) const;
  // Actor n, which stood at old_y when it was last told of, stands at its y now.
  void moved(int16_t n, int16_t old_y);

 private:
  int find(int32_t key) const;
  // Row and number in one sortable key: the number fits below the row.
  static int32_t key(int16_t y, int16_t n) { return int32_t(y) * ACTOR_CAPACITY + n; }
  int32_t keys_[ACTOR_CAPACITY];
  int count_ = 0;
};
