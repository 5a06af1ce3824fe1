#include "shell/game_loop.h"

#include <cstdint>
#include <string>

#include "input/keyboard.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "save/game_state.h"
#include "shell/title_menu.h"
#include "story/talk.h"
#include "video/frames.h"
#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/movement.h"
#include "world/wandering.h"

double frames_drawn = 0.0;

namespace {

constexpr int16_t TALK_WHILE_SPACE = 0;
constexpr int16_t TALK_AT_ONCE = 1;

// A vertical offset wins over a horizontal one; the same position keeps the facing.
void face_player(Actor& actor) {
  const Actor& player = actors[0];
  if (actor.x > player.x) actor.direction = DIR_LEFT;
  if (actor.x < player.x) actor.direction = DIR_RIGHT;
  if (actor.y > player.y) actor.direction = DIR_UP;
  if (actor.y < player.y) actor.direction = DIR_DOWN;
}

// The player's step attempts record the actor they touched; a ready one talks now.
void talk_to_touched_actor() {
  int16_t t = actors[0].talk_section;
  if (t <= 0 || t >= ACTOR_CAPACITY) return;
  Actor& actor = actors[t];
  int16_t section = actor.talk_section;
  int16_t mode = actor.talk_mode;
  if (!((mode == TALK_WHILE_SPACE && key_is_down(SCAN_SPACE)) || mode == TALK_AT_ONCE)) return;
  int16_t saved_direction = actor.direction;
  uint32_t scene_before = scene_loads;
  face_player(actor);
  run_talk(section);
  // After a scene change record t is another actor, whose facing is its own.
  if (scene_loads == scene_before) actor.direction = saved_direction;
  key_down[SCAN_SPACE] = 0;
  actors[0].talk_section = 0;
}

void toggle_walking_speed() {
  if (!key_is_down(SCAN_BACKSPACE)) return;
  scroll_speed = scroll_speed == 1 ? 2 : 1;
  key_down[SCAN_BACKSPACE] = 0;
}

enum LoadResult { NO_SAVE, LOADED, REFUSED };

LoadResult load_saved_game() {
  std::string bytes, name;
  if (!platform_fetch_save(bytes, name)) return NO_SAVE;
  return restore_game(bytes, name) ? LOADED : REFUSED;
}

// The first scene, its first picture, and its section 0 once more.
bool open_new_game() {
  if (!load_map(FIRST_SCENE)) return false;
  if (quit_requested()) return true;
  centre_camera_on(0);
  clear_screen(0);
  draw_scene();
  present_frame();
  run_talk(0);
  return true;
}

}  // namespace

bool run_game() {
  bool from_save = platform_load_at_start();
  int16_t choice = from_save ? int16_t(MENU_LOAD) : title_menu();
  if (choice == MENU_QUIT || quit_requested()) return true;
  // A save asked for while there was no game yet saves nothing.
  platform_take_save_request();
  LoadResult loaded = choice == MENU_LOAD ? load_saved_game() : NO_SAVE;
  if (loaded == LOADED) {
    // The Enter that chose the item must not still be held for the game.
    clear_keys();
  } else {
    // A save named on the command line is asked for by name: a refusal stops the program.
    if (loaded == REFUSED && from_save) return false;
    if (loaded == REFUSED) report_error(last_load_error());
    if (!open_new_game()) return false;
  }

  while (!key_is_down(SCAN_ESC)) {
    // Between two frames no talk runs and the whole game is plain data.
    if (!quit_requested() && platform_take_save_request()) {
      platform_store_save(encode_save(capture_game()));
    }
    if (!quit_requested()) platform_frame_top();
    note_loop_pass(LoopWaits::FROM_HELD_KEYS);
    if (quit_requested()) break;
    play_frame();
  }
  return true;
}

void play_frame() {
  draw_scene();
  if (key_is_down(SCAN_UP)) move_player_up();
  if (key_is_down(SCAN_DOWN)) move_player_down();
  if (key_is_down(SCAN_LEFT)) move_player_left();
  if (key_is_down(SCAN_RIGHT)) move_player_right();
  tick_actors();
  talk_to_touched_actor();
  toggle_walking_speed();
  present_frame();
  frames_drawn += 1.0;
}
