// The sample game's art (samples/lantern/): its own tiles, characters, portraits and title
// picture, drawn with the demo's palette and strokes.
#pragma once
#include <string>

// Writes palette.gpl, tiles.png, attr.png, sprites.png, portraits/MINA.png, portraits/TOM.png and
// title.png into dir; false when a file cannot be written.
bool write_sample_art(const std::string& dir);
