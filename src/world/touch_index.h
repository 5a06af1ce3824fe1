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
  // Rows share a bucket by their low bits; each bucket lists its actors by number.
  static constexpr int BUCKETS = 256;
  static constexpr int16_t NONE = -1;
  static int bucket(int16_t y) { return y & (BUCKETS - 1); }
  void insert(int16_t n);
  void remove(int16_t n, int16_t old_y);
  int16_t first_[BUCKETS];
  int16_t next_[ACTOR_CAPACITY];
};
