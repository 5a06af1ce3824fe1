// World tests: own frames, banks of solid-colour images built here, small maps written as .MAP
// files into a fresh folder, and an actor table reset to its start.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "images/file_bytes.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "video/frames.h"
#include "video/image.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"

// Tile number t (bank entry t - 1) is solid colour t, so a pixel names the tile drawn there.
inline uint8_t tile_colour(int tile) { return uint8_t(tile); }
// Sprite bank entry k is solid colour SPRITE_COLOURS + k.
constexpr int SPRITE_COLOURS = 100;
inline uint8_t sprite_colour(int index) { return uint8_t(SPRITE_COLOURS + index); }

// The drawing order worked out afresh, step by step as the rule gives it: the active actors in
// increasing number, then the exchange sort by y (strictly greater swaps).
inline std::vector<int16_t> exchange_sorted_actors() {
  std::vector<int16_t> list;
  for (int16_t n = 0; n < actor_count && n < ACTOR_CAPACITY; ++n)
    if (actors[n].active) list.push_back(n);
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (actors[list[i]].y > actors[list[j]].y) std::swap(list[i], list[j]);
  return list;
}

// Where a kept drawing differs from a fresh one: each drawn over a frame of its own colour, so a
// pixel either leaves out shows. "" when they agree, else the first pixel that differs.
template <typename Kept, typename Fresh>
std::string kept_against_fresh(Kept kept_drawing, Fresh fresh_drawing) {
  clear_back_buffer(77);
  kept_drawing();
  std::vector<uint8_t> kept(back_buffer, back_buffer + FRAME_BYTES);
  clear_back_buffer(78);
  fresh_drawing();
  for (int i = 0; i < FRAME_BYTES; ++i) {
    if (kept[i] != back_buffer[i])
      return "pixel (" + std::to_string(i % FRAME_WIDTH) + ", " + std::to_string(i / FRAME_WIDTH) +
             ") differs";
  }
  return "";
}

inline Image* solid_image(uint16_t width, uint16_t height, uint8_t colour) {
  Image* image = alloc_image(width, height);
  std::memset(image_pixels(image), colour, size_t(width) * height);
  return image;
}

inline std::vector<uint8_t> map_file_bytes(int16_t width, int16_t height,
                                           const std::vector<uint8_t>& tiles,
                                           const std::vector<uint8_t>& attrs,
                                           uint8_t header_byte = 0) {
  std::vector<uint8_t> bytes(MAP_HEADER_BYTES, header_byte);
  append_u16(bytes, uint16_t(width));
  append_u16(bytes, uint16_t(height));
  bytes.insert(bytes.end(), tiles.begin(), tiles.end());
  bytes.insert(bytes.end(), attrs.begin(), attrs.end());
  return bytes;
}

inline void clear_bank(Image** bank, int16_t* count) {
  for (int i = 0; i < BANK_CAPACITY; ++i) {
    free_image(bank[i]);
    bank[i] = nullptr;
  }
  *count = 0;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_buffers());
    clear_back_buffer(0);
    dir.use_as_data_folder();
    reset_game_state();
  }

  void TearDown() override {
    clear_bank(tile_bank, &tile_count);
    clear_bank(sprite_bank, &sprite_count);
    free_buffers();
  }

  // Tiles 1..count of 16 x 16 in their own colours.
  static void make_tiles(int count) {
    clear_bank(tile_bank, &tile_count);
    for (int t = 1; t <= count; ++t) tile_bank[t - 1] = solid_image(16, 16, tile_colour(t));
    tile_count = int16_t(count);
  }

  // count sprites of one size, each in its own colour.
  static void make_sprites(int count, uint16_t width, uint16_t height) {
    clear_bank(sprite_bank, &sprite_count);
    for (int k = 0; k < count; ++k) sprite_bank[k] = solid_image(width, height, sprite_colour(k));
    sprite_count = int16_t(count);
  }

  // A map of one tile and one code everywhere, loaded as the current map.
  void load_plain_map(int16_t width, int16_t height, uint8_t tile = 1, uint8_t attr = ATTR_NONE) {
    size_t cells = size_t(width) * height;
    load_map(width, height, std::vector<uint8_t>(cells, tile), std::vector<uint8_t>(cells, attr));
  }

  void load_map(int16_t width, int16_t height, const std::vector<uint8_t>& tiles,
                const std::vector<uint8_t>& attrs) {
    dir.write("TEST.MAP", map_file_bytes(width, height, tiles, attrs));
    ASSERT_TRUE(load_map_file("TEST.MAP")) << last_load_error();
  }

  static void set_attr(int16_t col, int16_t row, uint8_t attr) {
    attr_layer[row * map_width + col] = attr;
  }

  static uint8_t pixel(int x, int y) { return back_buffer[y * FRAME_WIDTH + x]; }

  TempDir dir;
};
