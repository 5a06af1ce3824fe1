// Which actors the player can ever touch, found by walking the player with the game's own step
// test from every place it can start in a scene.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// With the scene's map and actors loaded: the actors that some step of the player, from the
// start cells (col, row) and its place in the actor file, touches. Wandering actors are left
// out: they neither stay in the way nor stay out of reach.
std::set<int16_t> touchable_actors(const std::vector<std::pair<int16_t, int16_t>>& start_cells);
