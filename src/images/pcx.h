// Readers of 256-colour PCX files, with the departures from the standard that the game keeps:
// one plane of 8-bit pixels whatever the header says, rows of exactly the picture's width,
// runs only from bytes 193 to 255, the palette taken from the last 768 bytes unmarked, and a
// read past the end of the file giving 255.
#pragma once
#include <cstdint>
#include <vector>

#include "video/image.h"
#include "video/palette.h"

// A new Image owned by the caller; nullptr with the load error set on failure.
Image* load_pcx_image(const char* name);
// Decodes into save_buffer and replaces palette; false with the load error set on failure.
bool load_pcx_screen(const char* name);
bool load_pcx_palette(const char* name);

// A picture of at most a screen's size with the palette the file holds, palette untouched.
struct PcxPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;     // width x height, row by row
  uint8_t palette[PALETTE_BYTES];  // 6-bit components, as palette holds them
};
// False with the load error set on failure; run pixels past a row's end are dropped.
bool load_pcx_picture(const char* name, PcxPicture& picture);
