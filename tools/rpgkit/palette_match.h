// Whether a PNG's pixels mean what they showed in the image editor once the game draws them
// with its own palette: PNG pixels are indices, and the game reads only RPG.PAL's colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/indexed_png.h"

// "" when every index the picture uses (but 255, transparent) has in the PNG's own palette the
// colour that the game's palette (palette_name, 768 bytes) has; else the first index that
// differs, both colours, and what to do.
std::string palette_mismatch(const IndexedPng& png, const std::vector<uint8_t>& palette,
                             const std::string& palette_name);

struct ParsedArgs;

// The palette a built picture will be drawn with: the file --palette names, else the RPG.PAL
// beside the output when there is one; no colours when neither.
struct GamePalette {
  std::vector<uint8_t> colours;
  std::string name;  // as messages name it
};
GamePalette game_palette_for(const ParsedArgs& args);

// A warning at the source when its colours are not the game's.
void warn_unless_game_colours(const IndexedPng& png, const std::string& source,
                              const GamePalette& palette);
