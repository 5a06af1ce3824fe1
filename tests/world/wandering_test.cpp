/*
 * Checks how actors other than the player wander: when a tick is due, who takes part, how runs and
 * directions are drawn, and what stops a step. Tests place actors on a plain map, call tick_actors
 * or wander_actor and read the shared actors table. Random draws form one sequence, so their order
 * and number are part of the result, and tests that depend on them seed the generator just before
 * the call.
 */
#include <cstring>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "video/frames.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/wandering.h"
#include "world_fixture.h"

namespace {

constexpr int16_t WANDERS = 1;

// A seed whose draw number `index` (from 0) gives `value`.
unsigned seed_giving(int index, int value) {
  // Returns the lowest seed that matches. The search itself consumes draws, so callers seed again
  // with the result. A miss records a failure and returns 0, and the calling test carries on.
  for (unsigned seed = 0; seed < (1u << 26); ++seed) {
    game_srand(seed);
    int draw = 0;
    for (int i = 0; i <= index; ++i) draw = game_rand();
    if (draw == value) return seed;
  }
  ADD_FAILURE() << "no seed gives draw " << index << " = " << value;
  return 0;
}

class WanderingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load_plain_map(30, 20);
  }

  static void place_wanderer(int16_t n, int16_t x, int16_t y, int16_t direction,
                             int16_t walk_steps) {
    place_actor(n, x, int16_t(y + 1), 0, direction, WANDERS, 0);
    actors[n].walk_steps = walk_steps;
  }

  static void tick() {
    // 31 is the lowest count that is due, so one call runs one tick.
    npc_timer = 31;
    tick_actors();
  }
};

TEST_F(WanderingTest, TickIsDueOnlyAfterThirtyPresents) {
  place_wanderer(1, 40, 79, DIR_RIGHT, 3);
  npc_timer = 30;
  tick_actors();
  EXPECT_EQ(npc_timer, 30);
  EXPECT_EQ(actors[1].x, 40);
  EXPECT_EQ(actors[1].walk_steps, 3);
  npc_timer = 31;
  tick_actors();
  EXPECT_EQ(npc_timer, 0);
  EXPECT_EQ(actors[1].x, 48);
  EXPECT_EQ(actors[1].frame, 1);
}

TEST_F(WanderingTest, OnlyActiveWanderersFromActorOneAreTicked) {
  place_wanderer(0, 40, 79, DIR_LEFT, 3);  // the player never wanders
  place_wanderer(1, 80, 79, DIR_LEFT, 3);
  actors[1].move_mode = 0;
  place_wanderer(2, 120, 79, DIR_LEFT, 3);
  actors[2].move_mode = 2;
  place_wanderer(3, 160, 79, DIR_LEFT, 3);
  actors[3].active = 0;
  for (int n = 0; n < 4; ++n) actors[n].frame = 1;
  Actor before[4];
  std::memcpy(before, actors, sizeof before);
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(std::memcmp(before, actors, sizeof before), 0);
}

TEST_F(WanderingTest, RunOfThreeStepsTwiceThenDrawsANewRun) {
  // The expected run, 1 to 5, comes from the first draw and the direction, 0 to 3, from the
  // second; seeding again replays both for the tick.
  game_srand(1234);
  int run_draw = game_rand();
  int direction_draw = game_rand();
  int16_t run = int16_t(5 * run_draw / 32768 + 1);
  int16_t direction = int16_t(4 * direction_draw / 32768);
  game_srand(1234);
  place_wanderer(1, 80, 79, DIR_RIGHT, 3);
  tick();
  EXPECT_EQ(actors[1].x, 88);
  EXPECT_EQ(actors[1].walk_steps, 2);
  tick();
  EXPECT_EQ(actors[1].x, 96);
  EXPECT_EQ(actors[1].walk_steps, 1);
  EXPECT_EQ(actors[1].frame, 0);
  // With walk_steps at 1, this tick draws a new run and direction and already takes a step that
  // way, without counting it off the run.
  tick();
  EXPECT_EQ(actors[1].walk_steps, run);
  EXPECT_EQ(actors[1].direction, direction);
  const int16_t dx[] = {0, 0, -8, 8}, dy[] = {-8, 8, 0, 0};
  EXPECT_EQ(actors[1].x, 96 + dx[direction]);
  EXPECT_EQ(actors[1].y, 79 + dy[direction]);
  EXPECT_EQ(actors[1].frame, 1);
}

TEST_F(WanderingTest, BlockedStepMarksTimeFacingADrawnDirection) {
  set_attr(2, 3, ATTR_SOLID);
  set_attr(5, 4, ATTR_BEHIND);  // half walls stop wanderers as well
  struct Case {
    int16_t x, y, direction;
  } cases[] = {{40, 71, DIR_UP}, {72, 79, DIR_RIGHT}};
  // Up from y 71 tries 63, in row 3. Right from x 72 tries 80, whose feet cover pixels 72 to 87
  // and so reach column 5. The refusal takes its facing from the first draw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    unsigned seed = seed_giving(0, 32767);
    place_wanderer(1, c.x, c.y, c.direction, 3);
    game_srand(seed);
    tick();
    EXPECT_EQ(actors[1].x, c.x);
    EXPECT_EQ(actors[1].y, c.y);
    EXPECT_EQ(actors[1].frame, 1);
    EXPECT_EQ(actors[1].direction, DIR_RIGHT);  // (4 x 32767) / 32768
    EXPECT_EQ(actors[1].walk_steps, 2);         // the run is not redrawn
  }
}

TEST_F(WanderingTest, RefusedNextToThePlayerWithoutTouchingItsNumber) {
  place_actor(0, 40, 80, 0, DIR_DOWN, 0, 0);
  actors[0].talk_section = 9;
  place_wanderer(1, 48, 87, DIR_UP, 3);
  tick();
  EXPECT_EQ(actors[1].y, 87);
  EXPECT_EQ(actors[0].talk_section, 9);
}

TEST_F(WanderingTest, LaterActorsSeeTheStepsOfEarlierOnes) {
  place_wanderer(1, 40, 79, DIR_RIGHT, 3);
  // Against actor 1's old x of 40, the tried 56 would be 16 away and free.
  place_wanderer(2, 64, 79, DIR_LEFT, 3);
  tick();
  EXPECT_EQ(actors[1].x, 48);
  EXPECT_EQ(actors[2].x, 64);  // 56 would touch actor 1 at 48
}

struct DrawCase {
  int index, value;
  int16_t expect_run, expect_direction;  // -1: not checked
};

TEST_F(WanderingTest, RunAndDirectionComeFromTwoDrawsInThatOrder) {
  const DrawCase cases[] = {
      {0, 32767, 5, -1}, {0, 0, 1, -1}, {1, 32767, -1, DIR_RIGHT}, {1, 0, -1, DIR_UP}};
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.index << " = " << c.value);
    unsigned seed = seed_giving(c.index, c.value);
    // A run of 0 makes this step draw a new one. The ground around is open, because a refused step
    // would draw the direction again.
    place_wanderer(1, 200, 159, DIR_LEFT, 0);
    game_srand(seed);
    wander_actor(1);
    if (c.expect_run >= 0) {
      EXPECT_EQ(actors[1].walk_steps, c.expect_run);
    }
    if (c.expect_direction >= 0) {
      EXPECT_EQ(actors[1].direction, c.expect_direction);
    }
  }
}

// A packed crowd bumping into walls and into each other: the tick, which finds who touches
// whom in its index, moves everyone exactly as steps that scan the whole table do.
TEST_F(WanderingTest, CrowdTickMovesEveryoneAsTableScansDo) {
  std::mt19937 random(5);
  for (int i = 0; i < 30; ++i) set_attr(int16_t(random() % 30), int16_t(random() % 20), ATTR_SOLID);
  for (int16_t n = 0; n < ACTOR_CAPACITY; ++n) {
    int16_t x = int16_t(8 * (random() % 20)), y = int16_t(8 * (random() % 18) + 7);
    place_wanderer(n, x, y, int16_t(random() % 4), int16_t(random() % 3));
    if (random() % 7 == 0) actors[n].move_mode = 0;
    if (random() % 9 == 0) actors[n].active = 0;
  }
  actor_count = 190;
  for (int t = 0; t < 200; ++t) {
    Actor before[ACTOR_CAPACITY], scanned[ACTOR_CAPACITY];
    std::memcpy(before, actors, sizeof actors);
    // Both passes start from the same table and seed, so a differing decision or draw count shows
    // in the comparison. This loop filters on active alone, which leaves wander_actor itself to
    // skip actors whose move_mode is 0.
    game_srand(unsigned(t));
    for (int16_t i = 1; i < actor_count; ++i)
      if (actors[i].active) wander_actor(i);
    std::memcpy(scanned, actors, sizeof actors);
    std::memcpy(actors, before, sizeof actors);
    game_srand(unsigned(t));
    tick();
    ASSERT_EQ(std::memcmp(actors, scanned, sizeof actors), 0) << "tick " << t;
  }
}

}  // namespace
