// Talk scripts and scene loading.
#pragma once
#include <cstdint>

#include "text/text.h"

constexpr int FLAG_COUNT = 500;
constexpr int SCENE_NAME_BYTES = 256;
// The "str " caption's box edge and where its text starts: a caption wider than
// CAPTION_TEXT_BYTES runs past the box.
constexpr int16_t CAPTION_RIGHT = 310;
constexpr int16_t CAPTION_TEXT_X = 50;
constexpr int CAPTION_TEXT_BYTES = (CAPTION_RIGHT - CAPTION_TEXT_X) / TEXT_BYTE_WIDTH;

extern uint8_t flags[FLAG_COUNT];
extern char current_map[SCENE_NAME_BYTES];
// Raised by every scene load that replaced the actors, so a caller can tell that a talk
// changed the scene under it.
extern uint32_t scene_loads;

// Makes the scene current and runs its section 0. False with the load error set when its map
// or actor file is missing or bad; the current scene then stays as it was.
bool load_map(const char* name);
void run_talk(int16_t section);
