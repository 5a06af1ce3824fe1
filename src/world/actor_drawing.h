// Characters in depth order, each followed by the map cells that stand in front of it.
#pragma once
#include <cstdint>

void draw_actor(int16_t n);
void draw_actors();
// The whole scene in back_buffer: draw_map, then draw_actors over it.
void draw_scene();
