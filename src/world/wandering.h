// Characters that walk about at random, paced by the count of presents.
#pragma once
#include <cstdint>

// The move mode of an actor that wanders; every other mode stands still.
constexpr int16_t MOVE_MODE_WANDERS = 1;

void tick_actors();
void wander_actor(int16_t n);
void step_actor_up(int16_t n);
void step_actor_down(int16_t n);
void step_actor_left(int16_t n);
void step_actor_right(int16_t n);
