/*
 * Brings a set of changed data files into the running game. put_data_in_place holds the whole set,
 * then reloads the palette, the sprites, the fonts and the current scene's files where they are
 * named in it. Failures are gathered on the way and reported at the end, so one bad file does not
 * keep the others out.
 */
#include "host/live/reload.h"

#include <strings.h>

#include <algorithm>

#include "host/live/data_set.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "platform/report.h"
#include "story/talk.h"
#include "text/fonts.h"
#include "video/palette.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

// Compares without regard to case, so "village.map" matches "VILLAGE.MAP".
bool named(const std::vector<DataFile>& files, const std::string& name) {
  return std::any_of(files.begin(), files.end(), [&](const DataFile& file) {
    return strcasecmp(file.name.c_str(), name.c_str()) == 0;
  });
}

// Inside the map: the last half cell of each side at most.
void clamp_player() {
  Actor& player = actors[0];
  const int right = map_width * CELL_SIZE - GRID_PIXELS;
  const int bottom = map_height * CELL_SIZE;
  if (player.x > right) set_actor_x(0, int16_t(right));
  if (player.x < 0) set_actor_x(0, 0);
  if (player.y >= bottom) set_actor_y(0, int16_t(bottom));
  if (player.y < GRID_PIXELS - 1) set_actor_y(0, GRID_PIXELS);
}

bool read_scene_actors(const std::string& name) {
  // A copy, not a reference: the load fills the actor table, slot 0 included, and the player is
  // put back from here.
  const Actor player = actors[0];
  if (!load_actor_file(name.c_str())) return false;
  actors[0] = player;
  return true;
}

}  // namespace

void put_data_in_place(const std::vector<DataFile>& files) {
  hold_data_set(files);
  std::vector<std::string> failed;
  // last_load_error has to be read before the next load can replace it, so each result is passed
  // in straight after its load.
  auto reread = [&](bool done) {
    if (!done) failed.push_back(last_load_error());
  };
  if (named(files, "RPG.PAL")) {
    const bool done = load_palette_file("RPG.PAL");
    if (done) {
      apply_palette();
      build_shade_table(GAME_SHADE_PERCENT);
    }
    reread(done);
  }
  if (named(files, "TILE.SPR")) reread(load_sprite_bank("TILE.SPR", tile_bank, &tile_count));
  if (named(files, "SPRITE.SPR"))
    reread(load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count));
  if (named(files, "ENGLISH.FNT") || named(files, "HANGUL.FNT")) reread(load_fonts());
  const std::string scene = current_map;
  if (named(files, scene + ".MAP")) reread(load_map_file((scene + ".MAP").c_str()));
  if (named(files, scene + ".DAT")) reread(read_scene_actors(scene + ".DAT"));
  // Done after the map and the actors are read, since a map that has become smaller can leave the
  // player and the camera outside it.
  clamp_player();
  set_camera(camera_x, camera_y);

  std::string names;
  for (const DataFile& file : files) names += (names.empty() ? "" : ", ") + file.name;
  if (!files.empty()) report_note("reloaded " + names);
  for (const std::string& error : failed) report_error(error + "; the game keeps what it had");
}
