// Actors in buckets by row, each bucket a list in increasing number.
#include "world/touch_index.h"

#include <algorithm>
#include <cstdlib>

TouchIndex::TouchIndex() {
  std::fill(first_, first_ + BUCKETS, NONE);
  // Put in from the highest number down, each at the front, so every list comes out in order.
  for (int n = std::clamp<int>(actor_count, 0, ACTOR_CAPACITY) - 1; n >= 0; --n) {
    if (!actors[n].active) continue;
    int16_t& head = first_[bucket(actors[n].y)];
    next_[n] = head;
    head = int16_t(n);
  }
}

int16_t TouchIndex::first_touching(int16_t n) const {
  const Actor& actor = actors[n];
  for (int16_t other = first_[bucket(actor.y)]; other != NONE; other = next_[other]) {
    if (other != n && actors[other].y == actor.y &&
        std::abs(actors[other].x - actor.x) <= GRID_PIXELS)
      return other;
  }
  return -1;
}

void TouchIndex::insert(int16_t n) {
  int16_t* link = &first_[bucket(actors[n].y)];
  while (*link != NONE && *link < n) link = &next_[*link];
  next_[n] = *link;
  *link = n;
}

void TouchIndex::remove(int16_t n, int16_t old_y) {
  for (int16_t* link = &first_[bucket(old_y)]; *link != NONE; link = &next_[*link]) {
    if (*link == n) {
      *link = next_[n];
      return;
    }
  }
}

void TouchIndex::moved(int16_t n, int16_t old_y) {
  if (actors[n].y == old_y || bucket(actors[n].y) == bucket(old_y)) return;
  remove(n, old_y);
  insert(n);
}
