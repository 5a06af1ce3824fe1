#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "world/actors.h"
#include "world/depth_order.h"
#include "world_fixture.h"

namespace {

std::vector<int16_t> kept_order() {
  DepthOrder order = depth_order();
  return std::vector<int16_t>(order.actors, order.actors + order.count);
}

// Few distinct heights, so that ties are the rule rather than the exception.
int16_t some_y(std::mt19937& random) {
  static const int16_t heights[] = {-9, 7, 15, 31, 32, 95, 32767, -32768};
  return heights[random() % std::size(heights)];
}

void fill_table(std::mt19937& random, int count) {
  std::memset(actors, 0, sizeof actors);
  actor_count = int16_t(count);
  for (int n = 0; n < ACTOR_CAPACITY; ++n) {
    actors[n].active = int16_t(random() % 4 == 0 ? 0 : random() % 3);
    actors[n].y = some_y(random);
    actors[n].x = int16_t(random() % 640);
  }
}

// A scene's actor file: a title line, then seven numbers a record (number, column, row,
// image, direction, move mode, talk mode).
std::string actor_file(std::mt19937& random) {
  std::string text = "scene\r\n";
  int records = int(random() % 60);
  for (int r = 0; r < records; ++r)
    text += std::to_string(random() % ACTOR_CAPACITY) + " " + std::to_string(random() % 20) + " " +
            std::to_string(random() % 4) + " 0 1 0 0\r\n";
  return text;
}

// Mostly an actor of the table, the player among them; now and then one beyond its count.
int16_t some_actor(std::mt19937& random) {
  int table = std::clamp<int>(actor_count, 1, ACTOR_CAPACITY);
  if (random() % 8 == 0) return 0;
  return int16_t(random() % 4 == 0 ? random() % ACTOR_CAPACITY : random() % table);
}

// Every kind of change between two frames: some decide the order, some must not disturb it.
enum Change {
  NOTHING,
  ONE_Y,
  SEVERAL_Y,
  ACTIVE_FLAG,
  ACTOR_COUNT,
  UNRELATED_FIELDS,
  SWAPPED_RECORDS,
  NEW_TABLE,
  SCENE_LOAD,
};
constexpr int CHANGE_KINDS = SCENE_LOAD + 1;

TEST_F(WorldTest, KeptDepthOrderIsAlwaysTheOrderOfAFreshExchangeSort) {
  std::mt19937 random(20240617);
  fill_table(random, 40);
  for (int step = 0; step < 3000; ++step) {
    int16_t n = some_actor(random);
    auto change = Change(random() % CHANGE_KINDS);
    switch (change) {
      case NOTHING: break;
      case ONE_Y: actors[n].y = some_y(random); break;
      case SEVERAL_Y:
        for (int k = 0; k < 5; ++k) actors[some_actor(random)].y = some_y(random);
        break;
      case ACTIVE_FLAG: actors[n].active = int16_t(actors[n].active ? 0 : 1 + random() % 2); break;
      case ACTOR_COUNT: {
        static const int16_t counts[] = {0, 1, 2, 3, 17, 64, 199, 200, 201, -1};
        actor_count = counts[random() % std::size(counts)];
        break;
      }
      case UNRELATED_FIELDS:
        actors[n].x = int16_t(random());
        actors[n].direction = int16_t(random() % 4);
        actors[n].sprite_base = int16_t(random() % 2 ? -1 : 8);
        break;
      case SWAPPED_RECORDS: std::swap(actors[n], actors[some_actor(random)]); break;
      case NEW_TABLE: fill_table(random, int(random() % (ACTOR_CAPACITY + 1))); break;
      case SCENE_LOAD:
        dir.write("SCENE.DAT", actor_file(random));
        ASSERT_TRUE(load_actor_file("SCENE.DAT"));
        break;
    }
    ASSERT_EQ(kept_order(), exchange_sorted_actors()) << "step " << step << ", change " << change;
    // Asked again with nothing changed, it must still hold.
    if (step % 7 == 0) {
      ASSERT_EQ(kept_order(), exchange_sorted_actors()) << "step " << step;
    }
  }
}

}  // namespace
