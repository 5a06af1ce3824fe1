// Actors sorted by row, then by number, kept sorted as they change rows.
#include "world/touch_index.h"

#include <algorithm>
#include <cstdlib>

TouchIndex::TouchIndex() {
  int size = std::clamp<int>(actor_count, 0, ACTOR_CAPACITY);
  for (int16_t n = 0; n < size; ++n)
    if (actors[n].active) keys_[count_++] = key(actors[n].y, n);
  std::sort(keys_, keys_ + count_);
}

int TouchIndex::find(int32_t k) const {
  return int(std::lower_bound(keys_, keys_ + count_, k) - keys_);
}

int16_t TouchIndex::first_touching(int16_t n) const {
  const Actor& actor = actors[n];
  for (int i = find(key(actor.y, 0)); i < count_ && keys_[i] < key(actor.y, ACTOR_CAPACITY); ++i) {
    int16_t other = int16_t(keys_[i] - key(actor.y, 0));
    if (other != n && std::abs(actors[other].x - actor.x) <= GRID_PIXELS) return other;
  }
  return -1;
}

void TouchIndex::moved(int16_t n, int16_t old_y) {
  int16_t y = actors[n].y;
  if (y == old_y) return;
  int from = find(key(old_y, n));
  if (from == count_ || keys_[from] != key(old_y, n)) return;
  // Shift the entries between the old place and the new one by one, then put n in the gap.
  int32_t k = key(y, n);
  int to = from;
  if (k > keys_[from]) {
    while (to + 1 < count_ && keys_[to + 1] < k) {
      keys_[to] = keys_[to + 1];
      ++to;
    }
  } else {
    while (to > 0 && keys_[to - 1] > k) {
      keys_[to] = keys_[to - 1];
      --to;
    }
  }
  keys_[to] = k;
}
