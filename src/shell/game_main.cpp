// The program: start-up in a fixed order, the game, shut-down and the statistics.
#include "shell/game_main.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "images/sprite_bank.h"
#include "input/keyboard.h"
#include "platform/data_files.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "shell/game_loop.h"
#include "shell/statistics.h"
#include "shell/title_picture.h"
#include "story/game_file.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/palette.h"

namespace {

// How far start-up got, so shut-down undoes exactly that, in reverse order.
enum StartStage { NOTHING_STARTED, GRAPHICS_MODE, FRAMES_ALLOCATED, KEYBOARD_INSTALLED };

void shut_down(StartStage reached) {
  if (reached >= KEYBOARD_INSTALLED) remove_keyboard();
  if (reached >= FRAMES_ALLOCATED) free_buffers();
  if (reached >= GRAPHICS_MODE) set_video_mode(VIDEO_MODE_TEXT);
}

// What the game reads before the title, and the first scene's files that a new game reads.
const char* const STARTUP_FILES[] = {"RPG.PAL", "ENGLISH.FNT", "HANGUL.FNT", "TILE.SPR",
                                     "SPRITE.SPR"};
const char* const FIRST_SCENE_EXTENSIONS[] = {".MAP", ".DAT"};

std::string first_scene_file(const char* extension) { return std::string(FIRST_SCENE) + extension; }

// A start-up file missing from the folder points at the folder: the game may be elsewhere. A
// file that is there but refused is the file's fault, and the folder is not questioned.
bool folder_lacks_a_startup_file() {
  for (const char* name : STARTUP_FILES) {
    if (data_file_missing(name)) return true;
  }
  for (const char* extension : FIRST_SCENE_EXTENSIONS) {
    if (data_file_missing(first_scene_file(extension).c_str())) return true;
  }
  return false;
}

int fail_start(StartStage reached) {
  shut_down(reached);
  report_error(last_load_error());
  if (reached > GRAPHICS_MODE && folder_lacks_a_startup_file())
    report_error("the data folder is " + data_folder() +
                 "; give the game's folder with --data DIR");
  return EXIT_FAULT;
}

// The first scene is read only once the title menu is left: a game without it would show the
// title and stop at its first new game, so its absence is found here, before the title.
bool first_scene_present() {
  for (const char* extension : FIRST_SCENE_EXTENSIONS) {
    const std::string name = first_scene_file(extension);
    if (data_file_missing(name.c_str())) {
      set_load_error("%s: missing: every game starts with the scene %s", name.c_str(), FIRST_SCENE);
      return false;
    }
  }
  return true;
}

unsigned game_seed() {
  long seed = platform_seed_override();
  return seed >= 0 ? unsigned(seed) : calendar_seed();
}

}  // namespace

int game_main() {
  std::puts(" Initializing .. ");
  game_srand(game_seed());
  set_video_mode(VIDEO_MODE_13H);
  if (!alloc_buffers()) return fail_start(GRAPHICS_MODE);
  if (!load_palette_file("RPG.PAL")) return fail_start(FRAMES_ALLOCATED);
  apply_palette();
  build_shade_table(GAME_SHADE_PERCENT);
  install_keyboard();
  if (!load_fonts()) return fail_start(KEYBOARD_INSTALLED);
  if (!load_sprite_bank("TILE.SPR", tile_bank, &tile_count)) return fail_start(KEYBOARD_INSTALLED);
  if (!load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count)) {
    return fail_start(KEYBOARD_INSTALLED);
  }
  if (!first_scene_present()) return fail_start(KEYBOARD_INSTALLED);

  if (!read_game_file(game_file)) return fail_start(KEYBOARD_INSTALLED);
  warn_ignored_lines(game_file);
  // A game whose title picture cannot be read is still played, on the designed menu.
  if (!load_title_picture()) warn_load_error();

  int32_t start_ticks = clock_ticks();
  bool played = run_game();
  int32_t end_ticks = clock_ticks();
  if (!played) return fail_start(KEYBOARD_INSTALLED);

  shut_down(KEYBOARD_INSTALLED);
  print_statistics(start_ticks, end_ticks, frames_drawn);
  return platform_exit_status();
}
