// The depth order of the actors, kept from frame to frame while nothing that decides it moves.
#include "world/depth_order.h"

#include <algorithm>
#include <utility>

#include "world/actors.h"

namespace {

// The sorted list and what it was sorted from.
struct SortedFrom {
  int table_size = -1;  // actors looked at; -1 before the first sort
  bool active[ACTOR_CAPACITY];
  int16_t y[ACTOR_CAPACITY];
  int16_t list[ACTOR_CAPACITY];
  int count = 0;
};

SortedFrom sorted;

int table_size() { return std::clamp<int>(actor_count, 0, ACTOR_CAPACITY); }

bool still_sorted() {
  if (sorted.table_size != table_size()) return false;
  for (int n = 0; n < sorted.table_size; ++n) {
    bool active = actors[n].active != 0;
    if (active != sorted.active[n] || (active && actors[n].y != sorted.y[n])) return false;
  }
  return true;
}

void sort_again() {
  sorted.table_size = table_size();
  // Each entry's y rides along with it, so the sort compares without looking into the table.
  int16_t ys[ACTOR_CAPACITY];
  int k = 0;
  for (int n = 0; n < sorted.table_size; ++n) {
    sorted.active[n] = actors[n].active != 0;
    sorted.y[n] = actors[n].y;
    if (sorted.active[n]) {
      sorted.list[k] = int16_t(n);
      ys[k++] = actors[n].y;
    }
  }
  // The plain exchange sort: its order among equal y is part of the picture.
  for (int i = 0; i + 1 < k; ++i) {
    for (int j = i + 1; j < k; ++j) {
      if (ys[i] > ys[j]) {
        std::swap(sorted.list[i], sorted.list[j]);
        std::swap(ys[i], ys[j]);
      }
    }
  }
  sorted.count = k;
}

}  // namespace

DepthOrder depth_order() {
  if (!still_sorted()) sort_again();
  return {sorted.list, sorted.count};
}
