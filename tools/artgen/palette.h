// The game's one palette: named colour ramps, darkest first, so that art code can say
// "GRASS + 9" and the half-brightness shade of a colour lands on a darker entry of its own ramp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Ramp bases (16 entries each unless noted).
constexpr uint8_t BLACK = 0;
constexpr uint8_t GREY = 0;  // 0..15, GREY + 15 is white
constexpr uint8_t GRASS = 16;
constexpr uint8_t WOOD = 32;
constexpr uint8_t WATER = 48;
constexpr uint8_t SKIN = 64;
constexpr uint8_t RED = 80;
constexpr uint8_t SAND = 96;
constexpr uint8_t MENU_TEXT = 112;     // caption and menu gradient
constexpr uint8_t PURPLE = 128;        // 8 entries
constexpr uint8_t SPEAKER_TEXT = 136;  // speaker line gradient
constexpr uint8_t STONE = 152;
constexpr uint8_t LEAF = 168;
constexpr uint8_t PINK = 184;           // 8 entries
constexpr uint8_t DIALOGUE_TEXT = 192;  // dialogue line gradient
constexpr uint8_t FRAME_MID = 208;      // 208..215: slate, mid down to dark
constexpr uint8_t FRAME_LIGHT = 216;    // 216..223: pale slate, light down to mid
constexpr uint8_t ORANGE = 224;
constexpr uint8_t HAIR = 240;  // 8 entries, dark brown to blond
constexpr uint8_t WHITE = 248;
constexpr uint8_t YELLOW = 249;
constexpr uint8_t GOLD = 250;
constexpr uint8_t FLAME = 251;
constexpr uint8_t SKY = 252;
constexpr uint8_t INK = 253;    // outline: a very dark violet
constexpr uint8_t SOOT = 254;   // outline: a very dark brown
constexpr uint8_t CLEAR = 255;  // transparent key

// 768 bytes of 8-bit red, green, blue.
std::vector<uint8_t> palette_rgb();
std::string palette_gpl();

// Colour c moved k steps along its own ramp (k < 0 darker), stopping at the ramp's ends.
uint8_t shade(uint8_t c, int k);
