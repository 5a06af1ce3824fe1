// The depth order of the actors, kept from frame to frame while nothing that decides it moves.
#include "world/depth_order.h"

#include <algorithm>
#include <cstring>

#include "world/actors.h"

namespace {

// Eight rows to a vector of the compiler's vector form: one compare looks at eight entries.
constexpr int LANES = 8;
using Rows = int16_t __attribute__((vector_size(LANES * sizeof(int16_t))));
// Past the last entry the rows read as this, which nothing lies below.
constexpr int16_t NO_ROW = INT16_MAX;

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

int sign(int a, int b) { return (a > b) - (a < b); }

// The exchange sort compares only the rows of the actors it collected, so its order stays the
// same while the same actors are active and every two of them compare as before. The kept
// list is sorted, so it is enough that each entry compares with the next as it did.
bool same_order() {
  if (sorted.table_size != table_size()) return false;
  for (int n = 0; n < sorted.table_size; ++n)
    if ((actors[n].active != 0) != sorted.active[n]) return false;
  for (int i = 0; i + 1 < sorted.count; ++i) {
    int16_t a = sorted.list[i], b = sorted.list[i + 1];
    if (sign(actors[a].y, actors[b].y) != sign(sorted.y[a], sorted.y[b])) return false;
  }
  for (int i = 0; i < sorted.count; ++i) sorted.y[sorted.list[i]] = actors[sorted.list[i]].y;
  return true;
}

// The first entry from `from` on whose row is below `row`; `end` when there is none. The rows
// run on past `end` as NO_ROW up to a whole vector.
int first_below(const int16_t* rows, int from, int end, int16_t row) {
  int i = from;
  for (; i < end && i % LANES != 0; ++i)
    if (rows[i] < row) return i;
  Rows against = row - Rows{};
  for (; i < end; i += LANES) {
    Rows chunk;
    std::memcpy(&chunk, rows + i, sizeof chunk);
    Rows below = chunk < against;
    uint64_t halves[2];
    std::memcpy(halves, &below, sizeof halves);
    if (halves[0] | halves[1]) {
      while (rows[i] >= row) ++i;
      return i;
    }
  }
  return end;
}

// The plain exchange sort, whose order among equal rows is part of the picture: for each place
// in turn, every later entry below the one held there is swapped in. The later entries it
// swaps with are found eight at a time; the swaps are the same ones in the same order.
void exchange_sort(int16_t* list, int16_t* rows, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    int16_t held = list[i], held_row = rows[i];
    for (int j = first_below(rows, i + 1, count, held_row); j < count;
         j = first_below(rows, j + 1, count, held_row)) {
      std::swap(list[j], held);
      std::swap(rows[j], held_row);
    }
    list[i] = held;
    rows[i] = held_row;
  }
}

void sort_again() {
  sorted.table_size = table_size();
  // Each entry's y rides along with it, so the sort compares without looking into the table.
  alignas(sizeof(Rows)) int16_t rows[ACTOR_CAPACITY + LANES];
  int k = 0;
  for (int n = 0; n < sorted.table_size; ++n) {
    sorted.active[n] = actors[n].active != 0;
    sorted.y[n] = actors[n].y;
    if (sorted.active[n]) {
      sorted.list[k] = int16_t(n);
      rows[k++] = actors[n].y;
    }
  }
  std::fill(rows + k, rows + k + LANES, NO_ROW);
  exchange_sort(sorted.list, rows, k);
  sorted.count = k;
}

}  // namespace

DepthOrder depth_order() {
  if (!same_order()) sort_again();
  return {sorted.list, sorted.count};
}
