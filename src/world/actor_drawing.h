// Characters in depth order, each followed by the map cells that stand in front of it.
#pragma once
#include <cstdint>

void draw_actor(int16_t n);
void draw_actors();
