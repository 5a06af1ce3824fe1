// The two image banks, map tiles and character sprites, read from .SPR files.
#pragma once
#include <cstdint>
#include "video/image.h"

constexpr int BANK_CAPACITY = 200;

extern Image* tile_bank[BANK_CAPACITY];
extern int16_t tile_count;
extern Image* sprite_bank[BANK_CAPACITY];
extern int16_t sprite_count;

// Fills bank and count from the file. False with the load error set for a missing or short
// file, a count above 200, or a record whose Image would exceed 65535 bytes; the bank is then
// left as it was. Loading a bank again frees the images it replaces.
bool load_sprite_bank(const char* name, Image** bank, int16_t* count);
