// The depth order of the actors, kept from frame to frame while nothing that decides it moves.
#include "world/depth_order.h"

#include <algorithm>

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

int sign(int a, int b) { return (a > b) - (a < b); }

// The exchange sort compares only the rows of the actors it collected, so its order stays the
// same while the same actors are active and every two of them compare as before. The kept
// list is sorted, so it is enough that each entry compares with the next as it did.
bool same_actors_active() {
  if (sorted.table_size != table_size()) return false;
  for (int n = 0; n < sorted.table_size; ++n)
    if ((actors[n].active != 0) != sorted.active[n]) return false;
  return true;
}

bool same_order() {
  if (!same_actors_active()) return false;
  for (int i = 0; i + 1 < sorted.count; ++i) {
    int16_t a = sorted.list[i], b = sorted.list[i + 1];
    if (sign(actors[a].y, actors[b].y) != sign(sorted.y[a], sorted.y[b])) return false;
  }
  for (int i = 0; i < sorted.count; ++i) sorted.y[sorted.list[i]] = actors[sorted.list[i]].y;
  return true;
}

// The plain exchange sort takes, for each place in turn, every later entry whose row is below
// the one held there; its order among equal rows is part of the picture, and it makes about
// n * n / 7 swaps. The same order comes from a rule that looks at each entry once. The order
// of the entries on row v depends only on the entries on row v and above it, in the order
// they were collected: taken in that order, an entry on row v joins the end of v's queue, and
// an entry above row v, while the queue holds any, moves its first entry to its end. The rows
// then follow each other from the top down. Each queue counts the entries above it that went
// by since it last grew, as a prefix sum over the rows, and turns by that many at once.
class RowCounts {
 public:
  explicit RowCounts(int rows) : rows_(rows) { std::fill(sums_, sums_ + rows + 1, 0); }
  void add(int row) {
    for (int i = row + 1; i <= rows_; i += i & -i) ++sums_[i];
  }
  // How many added so far lie on rows before `row`.
  int before(int row) const {
    int total = 0;
    for (int i = row; i > 0; i -= i & -i) total += sums_[i];
    return total;
  }

 private:
  int rows_;
  int sums_[ACTOR_CAPACITY + 1];
};

// An entry's row and its place in collection order, sorted by row, then place.
struct Placed {
  int16_t y;
  int16_t place;
  bool operator<(const Placed& other) const {
    return y != other.y ? y < other.y : place < other.place;
  }
};

// hint, when given, lists the places in an order close to sorted (the last drawing's), which
// the insertion sort puts right in a few moves.
void exchange_order(int16_t* list, const int16_t* ys, int count, const int16_t* hint) {
  Placed placed[ACTOR_CAPACITY];
  for (int i = 0; i < count; ++i) {
    int16_t place = hint ? hint[i] : int16_t(i);
    placed[i] = {ys[place], place};
  }
  if (hint) {
    for (int i = 1; i < count; ++i)
      for (int j = i; j > 0 && placed[j] < placed[j - 1]; --j) std::swap(placed[j], placed[j - 1]);
  } else {
    std::sort(placed, placed + count);
  }
  int rank[ACTOR_CAPACITY], start[ACTOR_CAPACITY + 1] = {}, size[ACTOR_CAPACITY] = {};
  int counted_at[ACTOR_CAPACITY] = {};
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 0 || placed[i].y != placed[i - 1].y) ++distinct;
    rank[placed[i].place] = distinct - 1;
    ++start[distinct];
  }
  for (int r = 0; r < distinct; ++r) start[r + 1] += start[r];
  int16_t queued[ACTOR_CAPACITY];
  RowCounts above(distinct);
  // Turns row r's queue by the entries above it since it last grew.
  auto catch_up = [&](int r) {
    int passed = above.before(r) - counted_at[r];
    counted_at[r] += passed;
    if (size[r] > 1) {
      int16_t* queue = queued + start[r];
      std::rotate(queue, queue + passed % size[r], queue + size[r]);
    }
  };
  for (int i = 0; i < count; ++i) {
    int r = rank[i];
    catch_up(r);
    queued[start[r] + size[r]++] = list[i];
    above.add(r);
  }
  for (int r = 0; r < distinct; ++r) catch_up(r);
  std::copy(queued, queued + count, list);
}

void sort_again() {
  // With the same actors active, the last order (most rows moved by a step at most) is the
  // sort's starting point.
  bool same_actors = same_actors_active();
  int16_t place_of[ACTOR_CAPACITY], hint[ACTOR_CAPACITY];
  sorted.table_size = table_size();
  int16_t rows[ACTOR_CAPACITY];
  int k = 0;
  for (int n = 0; n < sorted.table_size; ++n) {
    sorted.active[n] = actors[n].active != 0;
    sorted.y[n] = actors[n].y;
    if (sorted.active[n]) {
      place_of[n] = int16_t(k);
      rows[k++] = actors[n].y;
    }
  }
  if (same_actors) {
    for (int i = 0; i < k; ++i) hint[i] = place_of[sorted.list[i]];
  }
  for (int n = 0, i = 0; n < sorted.table_size; ++n)
    if (sorted.active[n]) sorted.list[i++] = int16_t(n);
  exchange_order(sorted.list, rows, k, same_actors ? hint : nullptr);
  sorted.count = k;
}

}  // namespace

DepthOrder depth_order() {
  if (!same_order()) sort_again();
  return {sorted.list, sorted.count};
}
