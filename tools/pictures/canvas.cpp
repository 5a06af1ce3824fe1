/*
 * Copies a rectangle of back_buffer into an enlarged indexed PNG, and searches a palette for the
 * entries with the highest and lowest channel sums.
 */
#include "canvas.h"

#include <stdexcept>

#include "files/indexed_png.h"
#include "video/frames.h"

void write_cut(const std::string& path, const Cut& cut, int scale,
               const std::vector<uint8_t>& palette) {
  IndexedPng png;
  png.width = cut.width * scale;
  png.height = cut.height * scale;
  png.palette_rgb = palette;
  png.pixels.resize(size_t(png.width) * size_t(png.height));
  // Integer division repeats each source pixel scale times both ways: with scale 2 and cut.x 10,
  // output columns 4 and 5 both read frame column 12. The cut must lie inside the frame.
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x)
      png.pixels[size_t(y) * size_t(png.width) + size_t(x)] =
          back_buffer[(cut.y + y / scale) * FRAME_WIDTH + cut.x + x / scale];
  }
  std::string error;
  if (!write_indexed_png(path, png, Durability::UNSYNCED, error)) throw std::runtime_error(error);
}

namespace {

// Unweighted sum of the entry's three bytes, so 0 to 765.
int brightness(const std::vector<uint8_t>& palette, int i) {
  return palette[size_t(3 * i)] + palette[size_t(3 * i + 1)] + palette[size_t(3 * i + 2)];
}

uint8_t extreme_colour(const std::vector<uint8_t>& palette, bool brightest) {
  int best = 0;
  // Entry 0 is the starting best, and the strict comparisons keep the lowest index on a tie.
  for (int i = 1; i < 255; ++i) {  // 255 is the transparent colour
    const bool better = brightest ? brightness(palette, i) > brightness(palette, best)
                                  : brightness(palette, i) < brightness(palette, best);
    if (better) best = i;
  }
  return uint8_t(best);
}

}  // namespace

uint8_t brightest_colour(const std::vector<uint8_t>& palette) {
  return extreme_colour(palette, true);
}
uint8_t darkest_colour(const std::vector<uint8_t>& palette) {
  return extreme_colour(palette, false);
}
