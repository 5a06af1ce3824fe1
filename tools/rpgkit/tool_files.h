// Whole-file reads and writes for the rpgkit subcommands; every fault becomes a ToolFailure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/indexed_png.h"
#include "images/file_bytes.h"

constexpr int PALETTE_BYTES = 768;  // 256 colours of red, green, blue, 8 bits each

// Regular files only, never more than the bounded reader takes (bounded_read.h): anything
// else is refused by its kind, so a FIFO nobody writes to cannot block the tool.
std::string read_text(const std::string& path);
std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);

// The first 768 bytes of a palette file, as the game reads them.
std::vector<uint8_t> read_palette_file(const std::string& path);
// The palette for an exported picture: RPG.PAL's colours, or none (black) without --palette.
std::vector<uint8_t> export_palette(const std::string& palette_path);

IndexedPng read_png(const std::string& path);
void write_png(const std::string& path, const IndexedPng& image);
