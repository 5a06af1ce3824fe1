// The actor table, .DAT actor files, placing on the half-cell grid, centring the camera.
#include "world/actors.h"

#include "images/sprite_bank.h"
#include "platform/dos_text.h"
#include "world/map.h"

Actor actors[ACTOR_CAPACITY];
int16_t actor_count = 1;

namespace {

// The first line of an actor file is free text, read through a buffer of this size.
constexpr int LINE_BUFFER_BYTES = 80;
constexpr int RECORD_NUMBERS = 7;
constexpr int16_t NOT_DRAWN = -1;
constexpr int16_t SCREEN_HALF_WIDTH = 160;
constexpr int16_t SCREEN_HALF_HEIGHT = 100;

int16_t snap_x(int16_t x) { return int16_t(x / GRID_PIXELS * GRID_PIXELS); }

// Feet on the bottom pixel row of a half cell.
int16_t snap_y(int16_t y) { return int16_t(y / GRID_PIXELS * GRID_PIXELS - 1); }

bool read_record(DosTextFile& file, int16_t record[RECORD_NUMBERS]) {
  for (int i = 0; i < RECORD_NUMBERS; ++i) {
    int value;
    if (!file.read_int(value)) return false;
    record[i] = int16_t(value);
  }
  return true;
}

}  // namespace

bool load_actor_file(const char* name) {
  DosTextFile file;
  if (!file.open(name)) return false;
  load_actors(file);
  return true;
}

void load_actors(DosTextFile& file) {
  for (Actor& actor : actors) actor.active = 0;
  char line[LINE_BUFFER_BYTES];
  if (!file.read_line(line, LINE_BUFFER_BYTES)) return;
  int16_t r[RECORD_NUMBERS];
  // The first record that does not give seven numbers ends the list.
  while (read_record(file, r)) {
    int16_t x = int16_t(r[1] * CELL_SIZE + CELL_SIZE / 2);
    int16_t y = int16_t(r[2] * CELL_SIZE + CELL_SIZE);
    place_actor(r[0], x, y, r[3], r[4], r[5], r[6]);
  }
}

void place_actor(int16_t n, int16_t x, int16_t y, int16_t sprite_base, int16_t direction,
                 int16_t move_mode, int16_t talk_mode) {
  if (!valid_actor(n)) return;
  if (n >= actor_count) actor_count = int16_t(n + 1);
  Actor& actor = actors[n];
  actor.active = 1;
  actor.x = snap_x(x);
  actor.y = snap_y(y);
  actor.sprite_base = sprite_base;
  actor.direction = direction;
  actor.frame = 0;
  actor.walk_steps = 0;
  actor.talk_section = n;
  actor.move_mode = move_mode;
  actor.talk_mode = talk_mode;
}

void set_actor_x(int16_t n, int16_t x) {
  if (valid_actor(n)) actors[n].x = snap_x(x);
}

void set_actor_y(int16_t n, int16_t y) {
  if (valid_actor(n)) actors[n].y = snap_y(y);
}

const Image* actor_image(int16_t n) {
  if (!valid_actor(n)) return nullptr;
  const Actor& actor = actors[n];
  if (!actor.active || actor.sprite_base == NOT_DRAWN) return nullptr;
  int16_t index = int16_t(actor.sprite_base + actor.direction * 2 + actor.frame);
  if (index < 0 || index >= sprite_count || index >= BANK_CAPACITY) return nullptr;
  return sprite_bank[index];
}

void centre_camera_on(int16_t n) {
  const Image* image = actor_image(n);
  if (!image) return;
  const Actor& actor = actors[n];
  int16_t cx = int16_t(actor.x - image_width(image) / 2 - SCREEN_HALF_WIDTH);
  int16_t cy = int16_t(actor.y - image_height(image) / 2 - SCREEN_HALF_HEIGHT);
  // Only the horizontal target gets the extra 8 after snapping.
  set_camera(int16_t(cx / GRID_PIXELS * GRID_PIXELS + GRID_PIXELS),
             int16_t(cy / GRID_PIXELS * GRID_PIXELS));
}
