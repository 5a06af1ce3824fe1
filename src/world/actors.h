// The actor table (actor 0 is the player), actor files, placing and centring the camera.
#pragma once
#include <cstdint>

#include "platform/dos_text.h"
#include "video/image.h"

constexpr int ACTOR_CAPACITY = 200;
// Characters stand and move on a grid of half cells.
constexpr int16_t GRID_PIXELS = 8;

enum : int16_t { DIR_UP = 0, DIR_DOWN = 1, DIR_LEFT = 2, DIR_RIGHT = 3 };
constexpr int16_t DIRECTION_COUNT = 4;

struct Actor {
  int16_t active;
  int16_t x;            // map pixel column of the sprite's bottom centre
  int16_t y;            // map pixel row of the sprite's bottom row
  int16_t sprite_base;  // first of eight sprite_bank images; -1: not drawn
  int16_t direction;
  int16_t frame;
  int16_t walk_steps;
  int16_t talk_section;  // actor 0: the actor the player last touched
  int16_t move_mode;
  int16_t talk_mode;
};

extern Actor actors[ACTOR_CAPACITY];
extern int16_t actor_count;

// Actor numbers come from data files and scripts; anything outside the table is ignored.
inline bool valid_actor(int16_t n) { return n >= 0 && n < ACTOR_CAPACITY; }

// Replaces the scene's actors. False with the load error set when the file cannot be read.
bool load_actor_file(const char* name);
// The same from an actor file already opened, which cannot fail.
void load_actors(DosTextFile& file);
void place_actor(int16_t n, int16_t x, int16_t y, int16_t sprite_base, int16_t direction,
                 int16_t move_mode, int16_t talk_mode);
void set_actor_x(int16_t n, int16_t x);
void set_actor_y(int16_t n, int16_t y);
void centre_camera_on(int16_t n);

// The image the actor shows now, or nullptr when it is not drawn or lies beyond the bank.
const Image* actor_image(int16_t n);
