// Raw images: an Image block stored byte for byte, width and height then the pixels.
#include "images/raw_image.h"

#include <cstring>
#include <string>

#include "images/file_bytes.h"
#include "platform/data_files.h"
#include "video/blit.h"

// Checks a whole file held in memory step by step, header first, then the size it gives, then the
// pixel bytes, and only then builds an image from it. Portrait drawing goes through the same
// loader and keeps nothing between calls, so each draw reads the file again.
Image* load_raw_image(const char* name) {
  std::string file;
  if (!read_data_file(name, {SINGLE_IMAGE_MAX_BYTES, "a raw image"}, file)) return nullptr;
  if (file.size() < size_t(IMAGE_HEADER_BYTES)) {
    set_load_error("%s: %zu bytes, too short for the image size", name, file.size());
    return nullptr;
  }
  uint16_t width = u16_at(file, 0);
  uint16_t height = u16_at(file, 2);
  long pixels = long(width) * height;
  if (pixels + IMAGE_HEADER_BYTES > SINGLE_IMAGE_MAX_BYTES) {
    set_load_error("%s: image is %u x %u, more than %ld bytes", name, unsigned(width),
                   unsigned(height), SINGLE_IMAGE_MAX_BYTES);
    return nullptr;
  }
  // The header check above keeps this subtraction from wrapping below zero. Bytes after the last
  // pixel are accepted and ignored.
  if (file.size() - IMAGE_HEADER_BYTES < size_t(pixels)) {
    set_load_error("%s: %zu bytes, a %u x %u image needs %ld", name, file.size(), unsigned(width),
                   unsigned(height), pixels + IMAGE_HEADER_BYTES);
    return nullptr;
  }
  // Allocated after the checks on the file, so none of their failure returns has an image to free.
  Image* image = alloc_image(width, height);
  if (!image) {
    set_load_error("%s: out of memory", name);
    return nullptr;
  }
  std::memcpy(image_pixels(image), file.data() + IMAGE_HEADER_BYTES, size_t(pixels));
  return image;
}

bool draw_portrait(int16_t x, int16_t y, const char* name) {
  Image* portrait = load_raw_image(name);
  // Nothing has been drawn yet, and the loader has already set the error.
  if (!portrait) return false;
  blit_image_keyed(x, y, portrait);
  free_image(portrait);
  return true;
}
