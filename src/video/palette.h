// The program's palette, the DAC, fades and the shade table.
#pragma once
#include <cstdint>

constexpr int PALETTE_ENTRIES = 256;
constexpr int PALETTE_BYTES = 768;
// The shade table the game builds from its palette at start-up: each colour's half brightness.
constexpr int16_t GAME_SHADE_PERCENT = 50;

// 256 x red, green, blue, 6-bit.
extern uint8_t palette[PALETTE_BYTES];
// Entry i: the palette colour nearest to colour i darkened.
extern uint8_t shade_table[PALETTE_ENTRIES];

void set_dac_entry(int16_t index, int16_t red, int16_t green, int16_t blue);
void get_dac_entry(int16_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
void apply_palette();
void read_dac_palette();
void set_brightness(int16_t percent);
void fade_in();
void fade_out();
void build_shade_table(int16_t percent);
// False with the load error set when the file is missing or shorter than 768 bytes.
bool load_palette_file(const char* name);
