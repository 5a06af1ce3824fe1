/*
 * Copies the game's live tables into a SavedGame and back again. Everything that can refuse a save
 * comes before the first table is written, and that order must stay. The two functions mirror each
 * other, so a field added to one needs its line in the other.
 */
#include "save/game_state.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "video/frames.h"
#include "world/map.h"
#include "world/movement.h"

// The arrays are copied at full size, entries past actor_count included.
SavedGame capture_game() {
  SavedGame game;
  game.game = data_identity();
  game.scene = current_map;
  std::copy(std::begin(flags), std::end(flags), game.flags);
  game.actor_count = actor_count;
  std::copy(std::begin(actors), std::end(actors), game.actors);
  game.camera_x = camera_x;
  game.camera_y = camera_y;
  game.scroll_speed = scroll_speed;
  game.npc_timer = npc_timer;
  game.random_state = game_rand_state();
  return game;
}

bool restore_game(const std::string& bytes, const std::string& name) {
  SavedGame game;
  std::string why;
  if (!decode_save(bytes, game, why)) {
    set_load_error("%s: %s", name.c_str(), why.c_str());
    return false;
  }
  uint64_t this_game = data_identity();
  // Tested before the general mismatch below, which would also catch this save but give the wrong
  // reason.
  if (game.game != this_game && is_live_identity(game.game)) {
    set_load_error(
        "%s: a maker's save, made in live play (rpg --sources) and kept apart from the "
        "player's saves; load it in live play of the same sources folder",
        name.c_str());
    return false;
  }
  if (game.game != this_game) {
    set_load_error(
        "%s: made by another game, or by this one before its start-up files changed "
        "(the palette, the two image banks or the first scene): the save's game is "
        "%016" PRIx64 ", this one is %016" PRIx64,
        name.c_str(), game.game, this_game);
    return false;
  }
  std::string map_file = game.scene + ".MAP";
  if (!load_map_file(map_file.c_str())) {
    // Taken before set_load_error puts the longer message in its place.
    std::string map_error = last_load_error();
    set_load_error("%s: its scene cannot be loaded: %s", name.c_str(), map_error.c_str());
    return false;
  }
  std::snprintf(current_map, sizeof current_map, "%s", game.scene.c_str());
  // talk_to_touched_actor compares this count to learn whether its actor record still belongs to
  // the same scene.
  ++scene_loads;
  std::copy(std::begin(game.flags), std::end(game.flags), flags);
  actor_count = game.actor_count;
  std::copy(std::begin(game.actors), std::end(game.actors), actors);
  camera_x = game.camera_x;
  camera_y = game.camera_y;
  scroll_speed = game.scroll_speed;
  npc_timer = game.npc_timer;
  // The seed becomes the generator's state unchanged, so the next draw is the one that would have
  // followed the save.
  game_srand(game.random_state);
  return true;
}
