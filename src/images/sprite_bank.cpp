// Image banks from .SPR files: a count at offset 13, a table of record positions at 15, and
// records of (width - 1, height - 1, pixels) anywhere in the file.
#include "images/sprite_bank.h"

#include <cstring>
#include <string>

#include "images/file_bytes.h"
#include "platform/data_files.h"

Image* tile_bank[BANK_CAPACITY];
int16_t tile_count;
Image* sprite_bank[BANK_CAPACITY];
int16_t sprite_count;

namespace {

constexpr size_t COUNT_OFFSET = 13;
constexpr size_t TABLE_OFFSET = 15;
constexpr size_t TABLE_ENTRY_BYTES = 4;
constexpr size_t RECORD_HEADER_BYTES = 4;
// A full table and a full bank of the largest records; records may lie anywhere, but a bank
// never needs more room than that.
constexpr SizeLimit BANK_FILE_LIMIT = {
    TABLE_OFFSET + BANK_CAPACITY * (TABLE_ENTRY_BYTES + RECORD_HEADER_BYTES + IMAGE_MAX_BYTES),
    "an image bank"};

// One record as a new Image, or nullptr with the error set.
Image* read_record(const char* name, const std::string& file, int index) {
  uint32_t position = u32_at(file, TABLE_OFFSET + TABLE_ENTRY_BYTES * size_t(index));
  if (position > file.size() || file.size() - position < RECORD_HEADER_BYTES) {
    set_load_error("%s: image %d: record at %u lies past the end of the file (%zu bytes)", name,
                   index, unsigned(position), file.size());
    return nullptr;
  }
  // Sizes are stored less one, and the 16-bit sum wraps: a field of 65535 gives 0.
  uint16_t width = uint16_t(u16_at(file, position) + 1);
  uint16_t height = uint16_t(u16_at(file, position + 2) + 1);
  long pixels = long(width) * height;
  if (pixels + IMAGE_HEADER_BYTES > IMAGE_MAX_BYTES) {
    set_load_error("%s: image %d is %u x %u, more than %ld bytes", name, index, unsigned(width),
                   unsigned(height), IMAGE_MAX_BYTES);
    return nullptr;
  }
  size_t first_pixel = position + RECORD_HEADER_BYTES;
  if (file.size() - first_pixel < size_t(pixels)) {
    set_load_error("%s: image %d: %ld pixels at %zu reach past the end of the file (%zu bytes)",
                   name, index, pixels, first_pixel, file.size());
    return nullptr;
  }
  Image* image = alloc_image(width, height);
  if (!image) {
    set_load_error("%s: image %d: out of memory", name, index);
    return nullptr;
  }
  std::memcpy(image_pixels(image), file.data() + first_pixel, size_t(pixels));
  return image;
}

}  // namespace

bool load_sprite_bank(const char* name, Image** bank, int16_t* count) {
  std::string file;
  if (!read_data_file(name, BANK_FILE_LIMIT, file)) return false;
  if (file.size() < TABLE_OFFSET) {
    set_load_error("%s: %zu bytes, too short for the image count", name, file.size());
    return false;
  }
  int16_t images = int16_t(u16_at(file, COUNT_OFFSET));
  if (images > BANK_CAPACITY) {
    set_load_error("%s: %d images, a bank holds at most %d", name, images, BANK_CAPACITY);
    return false;
  }
  // A negative count loads nothing but is kept as read.
  int to_load = images > 0 ? images : 0;
  size_t table_end = TABLE_OFFSET + TABLE_ENTRY_BYTES * size_t(to_load);
  if (file.size() < table_end) {
    set_load_error("%s: %zu bytes, the table of %d images needs %zu", name, file.size(), images,
                   table_end);
    return false;
  }
  // Everything is read before the bank changes, so a bad file leaves the bank as it was.
  Image* loaded[BANK_CAPACITY] = {};
  for (int i = 0; i < to_load; ++i) {
    loaded[i] = read_record(name, file, i);
    if (!loaded[i]) {
      for (int j = 0; j < i; ++j) free_image(loaded[j]);
      return false;
    }
  }
  for (int i = 0; i < to_load; ++i) {
    free_image(bank[i]);
    bank[i] = loaded[i];
  }
  *count = images;
  return true;
}
