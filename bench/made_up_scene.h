// A made-up scene for the world benchmarks: a 64 x 64 map of varied tiles, about a third of
// whose cells stand in front of actors, banks of patterned images, and the actors placed
// either all on the screen or spread over the whole map.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>

#include "images/sprite_bank.h"
#include "video/frames.h"
#include "video/image.h"
#include "world/actors.h"
#include "world/map.h"

namespace made_up {

constexpr int16_t MAP_CELLS = 64;
constexpr int TILES = 60;
constexpr int SPRITES = 64;
constexpr int16_t CAMERA = 320;

inline Image* patterned_image(uint16_t width, uint16_t height, int seed) {
  Image* image = alloc_image(width, height);
  uint8_t* pixels = image_pixels(image);
  // About one pixel in eight transparent, as in drawn characters and overlay pictures.
  for (int i = 0; i < width * height; ++i)
    pixels[i] = (i * 7 + seed) % 8 == 0 ? TRANSPARENT_COLOUR : uint8_t((i + seed) % 250 + 1);
  return image;
}

inline void build_map_and_banks() {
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
  set_camera(CAMERA, CAMERA);
}

inline void tear_down_map_and_banks() {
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

inline void clear_actors() {
  std::memset(actors, 0, sizeof actors);
  actor_count = 1;
}

inline void place(int16_t n, int16_t x, int16_t y) {
  place_actor(n, x, y, int16_t((n % 8) * 8), int16_t(n % 4), 0, 0);
  actors[n].frame = int16_t(n % 2);
}

// Actors 0 .. count - 1 spread over the visible part of the map, on the half-cell grid.
inline void place_on_screen(int count) {
  clear_actors();
  for (int n = 0; n < count; ++n)
    place(int16_t(n), int16_t(camera_x + 16 + (n * 37) % 288),
          int16_t(camera_y + 32 + (n * 53) % 160));
}

// Actor 0 in the middle of the screen, the others anywhere on the map, as in a real scene.
inline void spread_over_map(int count) {
  place_on_screen(1);
  std::minstd_rand random(17);
  int pixels = MAP_CELLS * CELL_SIZE;
  for (int n = 1; n < count; ++n)
    place(int16_t(n), int16_t(8 + random() % (pixels - 16)),
          int16_t(24 + random() % (pixels - 24)));
}

// How many actors' images lie at least partly on the screen.
inline int actors_on_screen() {
  int seen = 0;
  for (int16_t n = 0; n < actor_count; ++n) {
    const Image* image = actor_image(n);
    if (!image) continue;
    int left = actors[n].x - image_width(image) / 2 - camera_x;
    int top = actors[n].y - image_height(image) + 1 - camera_y;
    seen += left < FRAME_WIDTH && left + image_width(image) > 0 && top < FRAME_HEIGHT &&
            top + image_height(image) > 0;
  }
  return seen;
}

// The frames, the map and the banks for the life of a benchmark.
struct Scene {
  Scene() {
    alloc_buffers();
    build_map_and_banks();
    clear_actors();
  }
  ~Scene() {
    tear_down_map_and_banks();
    free_buffers();
  }
};

}  // namespace made_up
