// The two halves of a game-loop picture on a made-up scene: the map, then the actors with
// their overlay cells.
#include <benchmark/benchmark.h>

#include "floor.h"
#include "made_up_scene.h"
#include "world/actor_drawing.h"
#include "world/map.h"
#include "world/map_drawing.h"

namespace {

// Every cell drawn: the camera on whole cells (every tile whole), and scrolled by (5, 9)
// pixels, as during a walk: the edge cells are then cut on all four sides.
void BM_draw_whole_map(benchmark::State& state) {
  made_up::Scene scene;
  auto offset = int16_t(state.range(0));
  set_camera(int16_t(made_up::CAMERA + offset), int16_t(made_up::CAMERA + offset * 9 / 5));
  for (auto _ : state) {
    draw_whole_map();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_whole_map)->Arg(0)->Arg(5)->ArgName("scrolled");

// The map as frames draw it, from the kept picture: the camera standing, or stepping one pixel
// right and down and back every 16 calls, as a walk moves it.
void BM_draw_map(benchmark::State& state) {
  made_up::Scene scene;
  bool walking = state.range(0) != 0;
  set_camera(made_up::CAMERA, made_up::CAMERA);
  int step = 0;
  for (auto _ : state) {
    if (walking) {
      int16_t way = step++ / 16 % 2 == 0 ? 1 : -1;
      set_camera(int16_t(camera_x + way), int16_t(camera_y + (state.range(0) == 1 ? way : 0)));
    }
    draw_map();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_map)->Arg(0)->Arg(1)->Arg(2)->ArgName("walking");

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
