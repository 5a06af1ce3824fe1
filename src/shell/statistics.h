// The timing statistics printed on the console after the game.
#pragma once
#include <cstdint>

// Six lines: the rules, seconds in the game, game-loop frames and the two ratios (0.000000
// when a ratio has no finite value, for a game of no frames or no clock ticks).
void print_statistics(int32_t start_ticks, int32_t end_ticks, double frames);
