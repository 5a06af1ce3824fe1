// Palette-indexed PNG files: the pixels stay palette indices, never converted to colours and
// back. The one PNG reader and writer of the engine and its tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/whole_file.h"

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;       // width * height indices, row by row
  std::vector<uint8_t> palette_rgb;  // 8-bit red, green, blue per entry, up to 256 entries
};

// False with error set (naming the file) when the file is missing, not a PNG, or not indexed
// with 8 bits or fewer per pixel.
bool read_indexed_png(const std::string& path, IndexedPng& image, std::string& error);
// Encoded in memory, then written whole (see whole_file.h): a failed write leaves the old file.
bool write_indexed_png(const std::string& path, const IndexedPng& image, Durability durability,
                       std::string& error);
