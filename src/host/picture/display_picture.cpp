/*
 * Turns a frame and its colour registers into an indexed image, and finds which rows differ
 * between two frames.
 */
#include "host/picture/display_picture.h"

#include <cstring>

#include "platform/platform.h"

IndexedPng display_picture(const uint8_t* frame, const uint8_t* dac) {
  IndexedPng image;
  image.width = DISPLAY_WIDTH;
  image.height = DISPLAY_HEIGHT;
  image.pixels.assign(frame, frame + DISPLAY_BYTES);
  image.palette_rgb.resize(DAC_BYTES);
  for (int i = 0; i < DAC_BYTES; ++i) image.palette_rgb[size_t(i)] = eight_bit(dac[i]);
  return image;
}

void changed_rows(const uint8_t* frame, const uint8_t* before, int joined_gap,
                  std::vector<RowSpan>& spans) {
  spans.clear();
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    size_t offset = size_t(y) * DISPLAY_WIDTH;
    if (std::memcmp(frame + offset, before + offset, DISPLAY_WIDTH) == 0) continue;
    // With a joined_gap of 3, changes in rows 10 and 12 make one span from 10 to 13, as 12 - 11 is
    // under 3.
    if (!spans.empty() && y - spans.back().end < joined_gap) {
      spans.back().end = y + 1;
    } else {
      spans.push_back(RowSpan{y, y + 1});
    }
  }
}
