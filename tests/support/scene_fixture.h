// A tiny scene set in a fresh data folder, scripted keys, and a look at every frame that a
// key press finds on the display (the picture shown while a wait takes the key).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "images/file_bytes.h"
#include "images/sprite_bank.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "story/talk.h"
#include "support/game_reset.h"
#include "support/keys_seam.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/image.h"
#include "video/palette.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/map_drawing.h"

// The colour of every map cell, and what shading turns it into.
constexpr uint8_t GROUND_COLOUR = 3;
constexpr uint8_t SHADED_GROUND_COLOUR = 9;

// A .MAP file of width x height cells, every cell tile 1 with attribute 0.
inline std::string map_file(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes(21, 0);
  append_u16(bytes, width);
  append_u16(bytes, height);
  bytes.insert(bytes.end(), size_t(width) * height, 1);
  bytes.insert(bytes.end(), size_t(width) * height, 0);
  return std::string(bytes.begin(), bytes.end());
}

// A raw image (".FCE") of one colour.
inline std::string raw_image_file(uint16_t width, uint16_t height, uint8_t colour) {
  std::vector<uint8_t> bytes;
  append_u16(bytes, width);
  append_u16(bytes, height);
  bytes.insert(bytes.end(), size_t(width) * height, colour);
  return std::string(bytes.begin(), bytes.end());
}

// Actor records "number column row sprite direction move talk", one a line.
inline std::string actor_file(const std::vector<std::string>& records) {
  std::string text = "actors\n";
  for (const std::string& record : records) text += record + "\n";
  return text;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.use_as_data_folder();
    ASSERT_TRUE(alloc_buffers());
    reset_game_state();
    ground = alloc_image(16, 16);
    std::fill(image_pixels(ground), image_pixels(ground) + 256, GROUND_COLOUR);
    saved_tile = tile_bank[0];
    tile_bank[0] = ground;
    tile_count = 1;
    shade_table[GROUND_COLOUR] = SHADED_GROUND_COLOUR;
    start_keys("");
  }

  void TearDown() override {
    platform_set_key_handler(nullptr);
    tile_bank[0] = saved_tile;
    tile_count = 0;
    free_image(ground);
    free_buffers();
  }

  // A scene whose player stands still at cell (5, 5) unless other actors are given.
  void write_scene(const std::string& name, const std::string& script,
                   const std::vector<std::string>& actors_in_file = {"0 5 5 -1 1 0 0"}) {
    dir.write(name + ".MAP", map_file(20, 13));
    dir.write(name + ".DAT", actor_file(actors_in_file));
    dir.write(name + ".TLK", script);
  }

  // Makes name the current scene, drawn in back_buffer, without running its script.
  void enter_scene(const std::string& name) {
    ASSERT_TRUE(load_map_file((name + ".MAP").c_str()));
    ASSERT_TRUE(load_actor_file((name + ".DAT").c_str()));
    std::snprintf(current_map, sizeof current_map, "%s", name.c_str());
    draw_map();
  }

  // A fresh key script; every make code delivered is counted and the display looked at.
  void start_keys(const std::string& text) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, "keys.txt", script, error)) << error;
    connect_keys_to_platform();
    key_feed().start_script(script.events);
    install_keyboard();
    platform_set_key_handler(&SceneTest::key_handler);
    shots.clear();
    shot_presents.clear();
    on_key = nullptr;
  }

  static long presents() { return key_feed().moment().presents; }
  static uint8_t shown(int x, int y) { return display_memory()[y * FRAME_WIDTH + x]; }
  static uint8_t drawn(int x, int y) { return back_buffer[y * FRAME_WIDTH + x]; }

  static void key_handler(uint8_t scan_byte) {
    if (scan_byte < SCAN_BREAK_BIT) {
      shots.emplace_back(display_memory(), display_memory() + FRAME_BYTES);
      shot_presents.push_back(presents());
      if (on_key) on_key();
    }
    keyboard_isr(scan_byte);
  }
  static uint8_t shot_pixel(size_t shot, int x, int y) {
    return shots.at(shot)[y * FRAME_WIDTH + x];
  }

  TempDir dir;
  Image* ground = nullptr;
  Image* saved_tile = nullptr;
  static inline std::vector<std::vector<uint8_t>> shots;
  static inline std::vector<long> shot_presents;
  static inline std::function<void()> on_key;
};
