/*
 * Searches breadth-first through the positions the player can step to, collecting the actors
 * touched on the way. It works on the game's global actors, with actor 0 as the walker, so the
 * scene's map and actors must be loaded first. Wanderers are switched off during the search, and
 * both they and the player are put back at the end.
 */
#include "check_reach.h"

#include <deque>

#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/wandering.h"

namespace {

constexpr int16_t DIRECTIONS[] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};

// Wanderers set aside for the walk, and put back after it.
class WanderersAside {
 public:
  // Starts at 1 because actor 0 is the player, who does the walking.
  WanderersAside() {
    for (int16_t n = 1; n < actor_count && n < ACTOR_CAPACITY; ++n) {
      if (actors[n].active && actors[n].move_mode == MOVE_MODE_WANDERS) {
        actors[n].active = 0;
        aside_.push_back(n);
      }
    }
  }
  ~WanderersAside() {
    for (int16_t n : aside_) actors[n].active = 1;
  }
  WanderersAside(const WanderersAside&) = delete;
  WanderersAside& operator=(const WanderersAside&) = delete;

 private:
  std::vector<int16_t> aside_;
};

}  // namespace

std::set<int16_t> touchable_actors(const std::vector<std::pair<int16_t, int16_t>>& start_cells) {
  std::set<int16_t> touched;
  if (!actors[0].active) return touched;
  const Actor saved = actors[0];
  WanderersAside wanderers;
  std::set<std::pair<int16_t, int16_t>> seen;
  std::deque<std::pair<int16_t, int16_t>> queue;
  const auto visit = [&](int16_t x, int16_t y) {
    if (seen.insert({x, y}).second) queue.push_back({x, y});
  };
  visit(saved.x, saved.y);
  for (const auto& [col, row] : start_cells) {
    // Horizontally the middle of the cell, vertically its lower edge.
    set_actor_x(0, int16_t(CELL_SIZE * col + CELL_SIZE / 2));
    set_actor_y(0, int16_t(CELL_SIZE * row + CELL_SIZE));
    visit(actors[0].x, actors[0].y);
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    for (int16_t direction : DIRECTIONS) {
      actors[0].x = x;
      actors[0].y = y;
      const bool walks = player_may_step(direction);
      // Read before the test of walks, so that a touch counts even when the step itself is
      // refused.
      if (actors[0].talk_section > 0) touched.insert(actors[0].talk_section);
      if (!walks) continue;
      move_actor_by(0, direction, GRID_PIXELS);
      visit(actors[0].x, actors[0].y);
    }
  }
  actors[0] = saved;
  return touched;
}
