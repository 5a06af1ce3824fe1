// The two halves of a game-loop picture on a made-up scene: the map, then the actors with
// their overlay cells.
#include <benchmark/benchmark.h>

#include <cstring>

#include "floor.h"
#include "images/sprite_bank.h"
#include "video/frames.h"
#include "video/image.h"
#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

constexpr int16_t MAP_CELLS = 64;
constexpr int TILES = 60;
constexpr int SPRITES = 64;

Image* patterned_image(uint16_t width, uint16_t height, int seed) {
  Image* image = alloc_image(width, height);
  uint8_t* pixels = image_pixels(image);
  // About one pixel in eight transparent, as in drawn characters and overlay pictures.
  for (int i = 0; i < width * height; ++i)
    pixels[i] = (i * 7 + seed) % 8 == 0 ? TRANSPARENT_COLOUR : uint8_t((i + seed) % 250 + 1);
  return image;
}

// A 64 x 64 map of varied tiles where about a third of the cells stand in front of actors.
void build_scene(int active_actors) {
  for (int t = 0; t < TILES; ++t) tile_bank[t] = patterned_image(16, 16, t);
  tile_count = TILES;
  for (int k = 0; k < SPRITES; ++k) sprite_bank[k] = patterned_image(16, 24, k);
  sprite_count = SPRITES;

  map_width = MAP_CELLS;
  map_height = MAP_CELLS;
  int cells = MAP_CELLS * MAP_CELLS;
  tile_layer = new uint8_t[cells];
  attr_layer = new uint8_t[cells];
  for (int i = 0; i < cells; ++i) {
    tile_layer[i] = uint8_t(1 + (i * 13) % (TILES - 1));
    attr_layer[i] = uint8_t(i % 3 == 0 ? 2 + (i / 3) % 4 : 0);
  }
  set_camera(320, 320);

  std::memset(actors, 0, sizeof actors);
  actor_count = 1;
  // Spread over the visible part of the map, on the half-cell grid.
  for (int n = 0; n < active_actors; ++n) {
    int16_t x = int16_t(camera_x + 16 + (n * 37) % 288);
    int16_t y = int16_t(camera_y + 32 + (n * 53) % 160);
    place_actor(int16_t(n), x, y, int16_t((n % 8) * 8), int16_t(n % 4), 0, 0);
    actors[n].frame = int16_t(n % 2);
  }
}

void tear_down_scene() {
  for (int i = 0; i < BANK_CAPACITY; ++i) {
    free_image(tile_bank[i]);
    free_image(sprite_bank[i]);
    tile_bank[i] = sprite_bank[i] = nullptr;
  }
  tile_count = sprite_count = 0;
  delete[] tile_layer;
  delete[] attr_layer;
  tile_layer = attr_layer = nullptr;
}

struct Scene {
  explicit Scene(int active_actors) {
    alloc_buffers();
    build_scene(active_actors);
  }
  ~Scene() {
    tear_down_scene();
    free_buffers();
  }
};

// The camera on whole cells (every tile whole), and scrolled by (5, 9) pixels, as during a
// walk: the edge cells are then cut on all four sides.
void BM_draw_map(benchmark::State& state) {
  Scene scene(0);
  auto offset = int16_t(state.range(0));
  set_camera(int16_t(320 + offset), int16_t(320 + offset * 9 / 5));
  for (auto _ : state) {
    draw_map();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_map)->Arg(0)->Arg(5)->ArgName("scrolled");

void BM_draw_actors(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  draw_map();
  for (auto _ : state) {
    draw_actors();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_actors)->Arg(20)->Arg(100)->ArgName("actors");

}  // namespace
