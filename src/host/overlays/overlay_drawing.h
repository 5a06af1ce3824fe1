// Drawing of the host's screens over a copy of the picture, in the game's own fonts (Latin bytes
// 8 x 16, Johab syllables 16 x 16, as the game composes them) and in colours chosen from the
// picture's palette, so they read on any game's colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int OVERLAY_GLYPH_WIDTH = 8;  // a byte of text, Latin or half a Johab syllable
constexpr int OVERLAY_GLYPH_HEIGHT = 16;

// The palette's darkest, brightest and middle colours.
struct OverlayColours {
  uint8_t dark, bright, middle;
};
OverlayColours overlay_colours(const uint8_t* dac);

// The whole picture darkened, as the dialogue panel darkens, so the screen reads over it.
void darken_picture(uint8_t* picture, const OverlayColours& colours);
void fill_box(uint8_t* picture, int x, int y, int width, int height, uint8_t colour);
// UTF-8 text (johab_to_utf8's kind: Latin and Hangul) in colour with a dark shadow, at most
// max_bytes bytes of game text wide; what the fonts cannot show is drawn as '?'.
void draw_text(uint8_t* picture, int x, int y, const std::string& utf8, uint8_t colour,
               uint8_t shadow, int max_bytes = 40);
// The text cut into rows of at most width bytes of game text, never inside a syllable.
std::vector<std::string> wrap_text(const std::string& utf8, int width);
// A small picture (width x height indices) of another palette, each colour matched to the
// nearest of this one.
void draw_small_picture(uint8_t* picture, int x, int y, int width, int height,
                        const std::vector<uint8_t>& pixels,
                        const std::vector<uint8_t>& pixel_palette, const uint8_t* dac);
