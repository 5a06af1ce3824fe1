// Whole frames on the demo village, headless, in rounds interleaved with the two-memcpy floor:
// a game-loop frame as the game loop plays it while the player stands, and a present of the
// walk, as the smooth step makes it while the camera follows the player.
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
#include "world/actor_drawing.h"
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

// The workload in rounds with the two-copy floor: the ratio of the two, and the workload's
// median as the iteration's time.
void time_against_floor(benchmark::State& state, const rounds::Workload& work,
                        const std::string& ratio_name) {
  for (auto _ : state) {
    std::vector<rounds::Times> times = rounds::measure(state, {rounds::floor_two_copies(), work});
    rounds::report_ratio(state, ratio_name, times[1], times[0]);
    state.SetIterationTime(times[1].median_us * 1e-6);
  }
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
  time_against_floor(state, frame, "frame_over_floor");
  free_buffers();
}
// One iteration: the rounds inside it give the figures, its time is the frame's median.
BENCHMARK(BM_game_loop_frame_village)->Iterations(1)->UseManualTime();

// The player a pixel on and the camera with it, the scene drawn and presented: back and forth
// over a cell, so the camera moves on every present.
void walk_one_pixel() {
  static int step = 0;
  int16_t way = step++ / CELL_SIZE % 2 == 0 ? 1 : -1;
  actors[0].x = int16_t(actors[0].x + way);
  set_camera(int16_t(camera_x + way), camera_y);
  draw_scene();
  present_frame();
  benchmark::ClobberMemory();
}

void BM_game_loop_frame_village_walking(benchmark::State& state) {
  if (!load_village()) {
    state.SkipWithError(("cannot load the demo village: " + last_load_error()).c_str());
    return;
  }
  centre_camera_on(0);
  int16_t before = camera_x;
  walk_one_pixel();
  if (camera_x == before) {
    state.SkipWithError("the camera does not follow the player here: the map is too narrow");
    return;
  }
  rounds::Workload walk{"walk", walk_one_pixel};
  time_against_floor(state, walk, "walk_over_floor");
  free_buffers();
}
BENCHMARK(BM_game_loop_frame_village_walking)->Iterations(1)->UseManualTime();

}  // namespace
