// Raw images (".FCE": an Image block as it lies in memory) and portraits.
#pragma once
#include <cstdint>
#include "video/image.h"

// A raw or PCX image block must stay below 32768 bytes.
constexpr long SINGLE_IMAGE_MAX_BYTES = 32767;

// A new Image owned by the caller; nullptr with the load error set on failure.
Image* load_raw_image(const char* name);
// Loads, draws keyed and frees the portrait; false with the load error set when it fails.
bool draw_portrait(int16_t x, int16_t y, const char* name);
