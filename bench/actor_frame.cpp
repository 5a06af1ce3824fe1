// Whole game-loop frames on the made-up 64 x 64 map with one actor, with 200 spread over the
// map (most of them off the screen, as in a real scene) and with 200 all on the screen, in
// rounds interleaved with the two-memcpy floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "made_up_scene.h"
#include "rounds.h"
#include "shell/game_loop.h"
#include "world/actors.h"

namespace {

constexpr int MANY_ACTORS = 200;

// A game-loop frame on one actor table, placed now and put back before every batch, since the
// rounds take turns with the other tables.
rounds::Workload frame_with(const char* name, void (*place)(int)) {
  struct Table {
    Actor actors[ACTOR_CAPACITY];
    int16_t count;
  };
  auto table = std::make_shared<Table>();
  place(MANY_ACTORS);
  std::memcpy(table->actors, actors, sizeof actors);
  table->count = actor_count;
  return {name,
          [] {
            play_frame();
            benchmark::ClobberMemory();
          },
          [table] {
            std::memcpy(actors, table->actors, sizeof actors);
            actor_count = table->count;
            // The first frame after a change of table is not one of the batch's.
            play_frame();
          }};
}

void one_actor(int) { made_up::place_on_screen(1); }

void BM_actor_frames(benchmark::State& state) {
  made_up::Scene scene;
  made_up::spread_over_map(MANY_ACTORS);
  state.counters["spread_on_screen"] = made_up::actors_on_screen();
  const std::vector<rounds::Workload> workloads = {
      rounds::floor_two_copies(),
      frame_with("one", one_actor),
      frame_with("spread200", made_up::spread_over_map),
      frame_with("screen200", made_up::place_on_screen),
  };
  for (auto _ : state) {
    std::vector<rounds::Times> times = rounds::measure(state, workloads);
    rounds::report_ratio(state, "spread200_over_one", times[2], times[1]);
    rounds::report_ratio(state, "screen200_over_one", times[3], times[1]);
    rounds::report_ratio(state, "one_over_floor", times[1], times[0]);
    state.SetIterationTime(times[2].median_us * 1e-6);
  }
}
// One iteration: the rounds inside it give the figures, its time is the spread frame's median.
BENCHMARK(BM_actor_frames)->Iterations(1)->UseManualTime();

}  // namespace
