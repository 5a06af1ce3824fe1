// Collision probes, the player's half-cell steps, and the smooth walk with the camera following.
#include "world/movement.h"

#include <cstdlib>

#include "video/frames.h"
#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"

// Moves actors across the map in half-cell steps and decides where they may stand. A player move
// first tries the step: the actor is put on the target, the cells at its feet and the actors on
// its row are probed, and it is put back. If the target is open, the same distance is walked a few
// pixels at a time, with the camera following and a frame presented after each move. The scroll
// functions skip the probe and walk at once. Everything works on the shared actor table, where the
// player is actor 0.
int16_t scroll_speed = 1;

namespace {

// Screen position of the player beyond which the camera follows, per direction.
constexpr int16_t DEAD_ZONE_TOP = 71;
constexpr int16_t DEAD_ZONE_BOTTOM = 135;
constexpr int16_t DEAD_ZONE_LEFT = 80;
constexpr int16_t DEAD_ZONE_RIGHT = 248;
// Compared for equality with the pixels walked so far, so the speed must land on it: speeds 1 and
// 2 both reach 4, while 3 would go 0, 3, 6 and never change the frame.
constexpr int16_t FRAME_TOGGLE_AT = 4;

struct Heading {
  int16_t dx;
  int16_t dy;
};

// y grows downwards. A value outside the four directions gives no movement.
Heading heading(int16_t direction) {
  switch (direction) {
    case DIR_UP: return {0, -1};
    case DIR_DOWN: return {0, 1};
    case DIR_LEFT: return {-1, 0};
    case DIR_RIGHT: return {1, 0};
  }
  return {0, 0};
}

// Cells outside the map block like solid ones, so nobody walks off its edge.
uint8_t attr_for_walking(int16_t col, int16_t row) {
  uint8_t tile, attr;
  return map_cell(col, row, &tile, &attr) ? attr : uint8_t(ATTR_SOLID);
}

// Tests just the edge the player walks towards: walking right from sx 60 leaves the camera alone
// until sx passes 248, although 60 is beyond the left limit.
bool past_dead_zone(int16_t direction) {
  int16_t sx = int16_t(actors[0].x - camera_x);
  int16_t sy = int16_t(actors[0].y - camera_y);
  switch (direction) {
    case DIR_UP: return sy < DEAD_ZONE_TOP;
    case DIR_DOWN: return sy > DEAD_ZONE_BOTTOM;
    case DIR_LEFT: return sx < DEAD_ZONE_LEFT;
    case DIR_RIGHT: return sx > DEAD_ZONE_RIGHT;
  }
  return false;
}

// Half-wall cells (codes 2 and 3) admit the player only into their upper half: down from the
// bottom row of the cell above, sideways along upper halves, never up into one.
bool may_enter_half_wall(int16_t direction, int16_t y_before) {
  // Feet at y = CELL_SIZE - 1 stand on a cell's bottom row, and a half-cell step down ends in the
  // upper half of the next cell.
  bool feet_on_cell_bottom = int16_t(y_before + 1) % CELL_SIZE == 0;
  switch (direction) {
    case DIR_DOWN: return feet_on_cell_bottom;
    case DIR_LEFT:
    case DIR_RIGHT: return !feet_on_cell_bottom;
  }
  return false;
}

void try_player_step(int16_t direction, void (*smooth_step)()) {
  if (player_may_step(direction)) smooth_step();
}

void smooth_step(int16_t direction) {
  Actor& player = actors[0];
  player.direction = direction;
  // A speed below 1 would never finish the step.
  int16_t speed = scroll_speed > 0 ? scroll_speed : 1;
  Heading way = heading(direction);
  // GRID_PIXELS must be a multiple of the speed, or the last pass carries the player past the
  // half-cell grid.
  for (int16_t s = 0; s < GRID_PIXELS; s = int16_t(s + speed)) {
    if (s == FRAME_TOGGLE_AT) player.frame = int16_t((player.frame + 1) % 2);
    move_actor_by(0, direction, speed);
    if (past_dead_zone(direction))
      set_camera(int16_t(camera_x + way.dx * speed), int16_t(camera_y + way.dy * speed));
    draw_scene();
    present_frame();
  }
}

}  // namespace

// Checks no collision and tells no TouchIndex; a caller holding an index must report a changed y
// through moved().
void move_actor_by(int16_t n, int16_t direction, int16_t pixels) {
  if (!valid_actor(n)) return;
  Heading way = heading(direction);
  actors[n].x = int16_t(actors[n].x + way.dx * pixels);
  actors[n].y = int16_t(actors[n].y + way.dy * pixels);
}

int16_t actors_touch(int16_t a, int16_t b) {
  if (!valid_actor(a) || !valid_actor(b)) return 0;
  return actors[a].y == actors[b].y && std::abs(actors[a].x - actors[b].x) <= GRID_PIXELS;
}

namespace {

// Covers the columns from half a cell left of x up to x: x = CELL_SIZE probes columns 0 and 1, x =
// CELL_SIZE + GRID_PIXELS column 1 alone. A solid cell outranks the half walls, and between two
// kinds of half wall the right-hand one decides.
int16_t probe_cells(const Actor& actor) {
  int16_t r = PROBE_FREE;
  int16_t row = int16_t(actor.y / CELL_SIZE);
  int16_t first = int16_t(int16_t(actor.x - GRID_PIXELS) / CELL_SIZE);
  int16_t last = int16_t(actor.x / CELL_SIZE);
  for (int col = first; col <= last; ++col) {
    uint8_t a = attr_for_walking(int16_t(col), row);
    if (a == ATTR_SOLID) r = PROBE_BLOCKED;
    if (a == ATTR_BEHIND && r != PROBE_BLOCKED && r != PROBE_BEHIND) r = PROBE_BEHIND;
    if (a == ATTR_BEHIND_OVERLAY && r != PROBE_BLOCKED && r != PROBE_BEHIND_OVERLAY)
      r = PROBE_BEHIND_OVERLAY;
  }
  return r;
}

// An actor touches itself by actors_touch, hence the test against n.
int16_t first_touching_in_table(int16_t n) {
  for (int16_t i = 0; i < actor_count && i < ACTOR_CAPACITY; ++i)
    if (actors[i].active && i != n && actors_touch(i, n)) return i;
  return -1;
}

template <typename FirstTouching>
int16_t probe(int16_t n, FirstTouching first_touching) {
  if (!valid_actor(n)) return PROBE_BLOCKED;
  int16_t r = probe_cells(actors[n]);
  // Looked up even when the cells already block, so talk_section is brought up to date on every
  // probe of the player.
  int16_t touching = first_touching(n);
  // Actor 0's talk_section doubles as the number of the actor the player last touched.
  if (n == 0) actors[0].talk_section = touching > 0 ? touching : 0;
  return touching >= 0 ? int16_t(PROBE_BLOCKED) : r;
}

}  // namespace

int16_t probe_actor(int16_t n) { return probe(n, first_touching_in_table); }

int16_t probe_actor(int16_t n, const TouchIndex& index) {
  return probe(n, [&index](int16_t m) { return index.first_touching(m); });
}

bool player_may_step(int16_t direction) {
  Actor& player = actors[0];
  player.direction = direction;
  // Taken before the trial move, because the half-wall rule asks where the feet stood at the
  // start.
  int16_t y_before = player.y;
  move_actor_by(0, direction, GRID_PIXELS);
  int16_t r = probe_actor(0);
  move_actor_by(0, direction, int16_t(-GRID_PIXELS));
  return r == PROBE_FREE || ((r == PROBE_BEHIND || r == PROBE_BEHIND_OVERLAY) &&
                             may_enter_half_wall(direction, y_before));
}

void move_player_up() { try_player_step(DIR_UP, scroll_player_up); }
void move_player_down() { try_player_step(DIR_DOWN, scroll_player_down); }
void move_player_left() { try_player_step(DIR_LEFT, scroll_player_left); }
void move_player_right() { try_player_step(DIR_RIGHT, scroll_player_right); }

void scroll_player_up() { smooth_step(DIR_UP); }
void scroll_player_down() { smooth_step(DIR_DOWN); }
void scroll_player_left() { smooth_step(DIR_LEFT); }
void scroll_player_right() { smooth_step(DIR_RIGHT); }
