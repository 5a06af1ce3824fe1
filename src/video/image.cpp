// Image blocks on the heap.
#include "video/image.h"

#include <cstdlib>

namespace {

uint32_t generation = 0;

}  // namespace

Image* alloc_image(uint16_t width, uint16_t height) {
  long bytes = long(width) * height + IMAGE_HEADER_BYTES;
  // A 320 x 200 image takes 64004 bytes and fits; 320 x 205 would take 65604 and is refused.
  if (bytes > IMAGE_MAX_BYTES) return nullptr;
  Image* image = static_cast<Image*>(std::malloc(size_t(bytes)));
  if (!image) return nullptr;
  image[0] = uint8_t(width);
  image[1] = uint8_t(width >> 8);
  image[2] = uint8_t(height);
  image[3] = uint8_t(height >> 8);
  ++generation;
  return image;
}

void free_image(Image* image) {
  // Freeing null ends no block, so results kept against the count stay valid.
  if (image) ++generation;
  std::free(image);
}

uint32_t image_generation() { return generation; }
