// One whole game-loop frame on the demo village, as the game loop plays it while the player
// stands, headless, in rounds interleaved with the two-memcpy floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "rounds.h"
#include "shell/game_loop.h"
#include "video/frames.h"
#include "video/palette.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

// The demo data folder of this build, unless RPG_DATA names another.
std::string demo_folder() {
  const char* chosen = std::getenv("RPG_DATA");
  return chosen ? chosen : RPG_DEMO_DATA;
}

bool load_village() {
  set_data_folder(demo_folder());
  if (!alloc_buffers() || !load_palette_file("RPG.PAL")) return false;
  apply_palette();
  build_shade_table(50);
  return load_sprite_bank("TILE.SPR", tile_bank, &tile_count) &&
         load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count) &&
         load_map_file("VILLAGE.MAP") && load_actor_file("VILLAGE.DAT");
}

void BM_game_loop_frame_village(benchmark::State& state) {
  if (!load_village()) {
    state.SkipWithError(("cannot load the demo village: " + last_load_error()).c_str());
    return;
  }
  centre_camera_on(0);
  state.counters["actors"] = actor_count;
  rounds::Workload frame{"frame", [] {
                           play_frame();
                           benchmark::ClobberMemory();
                         }};
  for (auto _ : state) {
    std::vector<rounds::Times> times = rounds::measure(state, {rounds::floor_two_copies(), frame});
    rounds::report_ratio(state, "frame_over_floor", times[1], times[0]);
    state.SetIterationTime(times[1].median_us * 1e-6);
  }
  free_buffers();
}
// One iteration: the rounds inside it give the figures, its time is the frame's median.
BENCHMARK(BM_game_loop_frame_village)->Iterations(1)->UseManualTime();

}  // namespace
