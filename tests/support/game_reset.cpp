/*
 * Assigns the starting values straight to the globals of several modules, then calls those modules
 * for the state that has no variable here: the title picture, the tapped talk place and the held
 * data.
 */
#include "support/game_reset.h"

#include <algorithm>
#include <iterator>

#include "input/keyboard.h"
#include "platform/data_files.h"
#include "shell/game_loop.h"
#include "shell/title_picture.h"
#include "story/game_file.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "text/text.h"
#include "video/frames.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"

void reset_game_state() {
  std::fill(std::begin(actors), std::end(actors), Actor{});
  actor_count = 1;
  camera_x = 0;
  camera_y = 0;
  scroll_speed = 1;
  npc_timer = 0;
  std::fill(std::begin(flags), std::end(flags), uint8_t(0));
  // A zero in the first byte makes the name an empty string; the bytes after it may stay.
  current_map[0] = '\0';
  frames_drawn = 0.0;
  std::fill(std::begin(key_down), std::end(key_down), uint8_t(0));
  last_key = 0;
  text_colour = 112;
  text_gradient = 1;
  shadow_colour = 0;
  text_shadow = 1;
  game_file = GameFile();
  load_title_picture();
  tap_talk_place({});
  drop_held_data();
}
