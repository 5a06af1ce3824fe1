// Talk scripts, and a scene's start: its load (world/scene.h) and its section 0.
#pragma once
#include <cstdint>

#include "text/text.h"
#include "world/scene.h"

constexpr int FLAG_COUNT = 500;
// The "str " caption's box edge and where its text starts: a caption wider than
// CAPTION_TEXT_BYTES runs past the box.
constexpr int16_t CAPTION_RIGHT = 310;
constexpr int16_t CAPTION_TEXT_X = 50;
constexpr int CAPTION_TEXT_BYTES = (CAPTION_RIGHT - CAPTION_TEXT_X) / TEXT_BYTE_WIDTH;

extern uint8_t flags[FLAG_COUNT];

// Makes the scene current and runs its section 0. False with the load error set when its map
// or actor file is missing or bad; the current scene then stays as it was.
bool load_map(const char* name);
void run_talk(int16_t section);
