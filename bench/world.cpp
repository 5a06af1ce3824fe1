// The two halves of a game-loop picture on a made-up scene: the map, then the actors with
// their overlay cells.
#include <benchmark/benchmark.h>

#include "floor.h"
#include "made_up_scene.h"
#include "world/actor_drawing.h"
#include "world/map.h"

namespace {

// The camera on whole cells (every tile whole), and scrolled by (5, 9) pixels, as during a
// walk: the edge cells are then cut on all four sides.
void BM_draw_map(benchmark::State& state) {
  made_up::Scene scene;
  auto offset = int16_t(state.range(0));
  set_camera(int16_t(made_up::CAMERA + offset), int16_t(made_up::CAMERA + offset * 9 / 5));
  for (auto _ : state) {
    draw_map();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_map)->Arg(0)->Arg(5)->ArgName("scrolled");

void BM_draw_actors(benchmark::State& state) {
  made_up::Scene scene;
  made_up::place_on_screen(int(state.range(0)));
  draw_map();
  for (auto _ : state) {
    draw_actors();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_actors)->Arg(20)->Arg(100)->ArgName("actors");

}  // namespace
