// An Image is one heap block: width and height as 16-bit little-endian words, then
// width x height palette indices row by row. Colour 255 is transparent for keyed drawing.
#pragma once
#include <cstdint>

using Image = uint8_t;

constexpr int IMAGE_HEADER_BYTES = 4;
constexpr uint8_t TRANSPARENT_COLOUR = 255;
// The whole block, header included, fits in 65535 bytes.
constexpr long IMAGE_MAX_BYTES = 65535;

inline uint16_t image_width(const Image* image) { return uint16_t(image[0] | image[1] << 8); }
inline uint16_t image_height(const Image* image) { return uint16_t(image[2] | image[3] << 8); }
inline const uint8_t* image_pixels(const Image* image) { return image + IMAGE_HEADER_BYTES; }
inline uint8_t* image_pixels(Image* image) { return image + IMAGE_HEADER_BYTES; }

// A new block with its header written and its pixels uninitialised; nullptr when the block
// would exceed IMAGE_MAX_BYTES or memory runs out.
Image* alloc_image(uint16_t width, uint16_t height);
void free_image(Image* image);
// Counts every block made and freed: what was worked out from images stays true while it holds.
uint32_t image_generation();
