// Characters that walk about at random, one immediate half-cell step per wandering tick.
#include "world/wandering.h"

#include "platform/platform.h"
#include "video/frames.h"
#include "world/actors.h"
#include "world/movement.h"

namespace {

// The tick is due once more presents than this have been counted.
constexpr int32_t PRESENTS_PER_TICK = 30;
constexpr int16_t LONGEST_RUN = 5;
constexpr int32_t RAND_RANGE = GAME_RAND_MAX + 1;

// 0..choices-1 from one draw, as (choices x r) / 32768 in 32 bits.
int16_t random_below(int16_t choices) {
  return int16_t(int32_t(choices) * game_rand() / RAND_RANGE);
}

// A step probes through the tick's index when there is one, else through the table.
void step_actor(int16_t n, int16_t direction, TouchIndex* index) {
  if (!valid_actor(n)) return;
  Actor& actor = actors[n];
  int16_t y_before = actor.y;
  actor.direction = direction;
  move_actor_by(n, direction, GRID_PIXELS);
  // Wanderers treat half walls as walls too: any result but free blocks them.
  if ((index ? probe_actor(n, *index) : probe_actor(n)) != PROBE_FREE) {
    move_actor_by(n, direction, int16_t(-GRID_PIXELS));
    actor.direction = random_below(DIRECTION_COUNT);
  }
  actor.frame = int16_t((actor.frame + 1) % 2);
  if (index) index->moved(n, y_before);
}

void wander(int16_t n, TouchIndex* index) {
  if (!valid_actor(n)) return;
  Actor& actor = actors[n];
  if (actor.move_mode != MOVE_MODE_WANDERS) return;
  actor.walk_steps = int16_t(actor.walk_steps - 1);
  if (actor.walk_steps <= 0) {
    // Run length first, then direction: the order of the two draws is part of the replay.
    actor.walk_steps = int16_t(random_below(LONGEST_RUN) + 1);
    actor.direction = random_below(DIRECTION_COUNT);
  }
  // Any other direction value takes no step.
  if (actor.direction >= DIR_UP && actor.direction <= DIR_RIGHT)
    step_actor(n, actor.direction, index);
}

}  // namespace

void tick_actors() {
  if (npc_timer <= PRESENTS_PER_TICK) return;
  // Nothing but the tick's own steps moves an actor meanwhile, and each step tells the index.
  TouchIndex index;
  for (int16_t i = 1; i < actor_count && i < ACTOR_CAPACITY; ++i)
    if (actors[i].active) wander(i, &index);
  npc_timer = 0;
}

void wander_actor(int16_t n) { wander(n, nullptr); }

void step_actor_up(int16_t n) { step_actor(n, DIR_UP, nullptr); }
void step_actor_down(int16_t n) { step_actor(n, DIR_DOWN, nullptr); }
void step_actor_left(int16_t n) { step_actor(n, DIR_LEFT, nullptr); }
void step_actor_right(int16_t n) { step_actor(n, DIR_RIGHT, nullptr); }
