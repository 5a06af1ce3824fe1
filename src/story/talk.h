// Talk scripts and scene loading.
#pragma once
#include <cstdint>

constexpr int FLAG_COUNT = 500;
constexpr int SCENE_NAME_BYTES = 256;

extern uint8_t flags[FLAG_COUNT];
extern char current_map[SCENE_NAME_BYTES];
// Raised by every scene load that replaced the actors, so a caller can tell that a talk
// changed the scene under it.
extern uint32_t scene_loads;

// Makes the scene current and runs its section 0. False with the load error set when its map
// or actor file is missing or bad; the current scene then stays as it was.
bool load_map(const char* name);
void run_talk(int16_t section);
bool prefix_match(const char* s, const char* prefix);
