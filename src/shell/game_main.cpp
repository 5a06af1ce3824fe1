// The program: start-up in a fixed order, the game, shut-down and the statistics.
#include "shell/game_main.h"

#include <cstdint>
#include <cstdio>

#include "images/sprite_bank.h"
#include "input/keyboard.h"
#include "platform/data_files.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "shell/game_loop.h"
#include "shell/statistics.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/palette.h"

namespace {

constexpr int16_t SHADE_PERCENT = 50;

// How far start-up got, so shut-down undoes exactly that, in reverse order.
enum StartStage { NOTHING_STARTED, GRAPHICS_MODE, FRAMES_ALLOCATED, KEYBOARD_INSTALLED };

void shut_down(StartStage reached) {
  if (reached >= KEYBOARD_INSTALLED) remove_keyboard();
  if (reached >= FRAMES_ALLOCATED) free_buffers();
  if (reached >= GRAPHICS_MODE) set_video_mode(VIDEO_MODE_TEXT);
}

int fail_start(StartStage reached) {
  shut_down(reached);
  report_error(last_load_error());
  // Every start-up failure after the buffers is a data file: say where the game looked.
  if (reached > GRAPHICS_MODE)
    report_error("the data folder is " + data_folder() +
                 "; give the game's folder with --data DIR");
  return EXIT_FAULT;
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
  build_shade_table(SHADE_PERCENT);
  install_keyboard();
  if (!load_fonts()) return fail_start(KEYBOARD_INSTALLED);
  if (!load_sprite_bank("TILE.SPR", tile_bank, &tile_count)) return fail_start(KEYBOARD_INSTALLED);
  if (!load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count)) {
    return fail_start(KEYBOARD_INSTALLED);
  }

  int32_t start_ticks = clock_ticks();
  bool played = run_game();
  int32_t end_ticks = clock_ticks();
  if (!played) return fail_start(KEYBOARD_INSTALLED);

  shut_down(KEYBOARD_INSTALLED);
  print_statistics(start_ticks, end_ticks, frames_drawn);
  return platform_exit_status();
}
