// Collision probes and the player's half-cell steps with the camera following.
#pragma once
#include <cstdint>

#include "world/touch_index.h"

enum : int16_t { PROBE_FREE = 0, PROBE_BLOCKED = 1, PROBE_BEHIND = 2, PROBE_BEHIND_OVERLAY = 3 };

// Pixels per presented frame of the player's walk, 1 or 2.
extern int16_t scroll_speed;

// Moves actor n by the given pixels in a direction (negative pixels move it back).
void move_actor_by(int16_t n, int16_t direction, int16_t pixels);
int16_t actors_touch(int16_t a, int16_t b);
int16_t probe_actor(int16_t n);
// The same probe, the touching actor found in an index that knows where everyone stands.
int16_t probe_actor(int16_t n, const TouchIndex& index);
// Whether the player, facing the direction, may take a half-cell step that way; the probe turns
// the player and records the actor it touches in actors[0].talk_section, as a real step does.
bool player_may_step(int16_t direction);
void move_player_up();
void move_player_down();
void move_player_left();
void move_player_right();
void scroll_player_up();
void scroll_player_down();
void scroll_player_left();
void scroll_player_right();
