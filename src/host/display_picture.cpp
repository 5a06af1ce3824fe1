/*
 * Copies the frame's colour indexes unchanged and widens each 6-bit palette component to 8 bits:
 * 32 becomes 130.
 */
#include "host/display_picture.h"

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
