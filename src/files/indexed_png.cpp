#include "files/indexed_png.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Deflate packs at most 1032 bytes into one: a header that claims more pixel data than the
// file could hold is refused before the pixels are allocated, not after gigabytes are.
constexpr uintmax_t DEFLATE_MAX_RATIO = 1032;

}  // namespace

bool read_indexed_png(const std::string& path, IndexedPng& image, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = path + ": cannot open";
    return false;
  }
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + ": not a PNG file";
    return false;
  }
  std::string png_error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = path + ": out of memory";
    return false;
  }
  // Everything that libpng may abandon by longjmp is owned outside this frame.
  std::vector<png_bytep> rows;
  IndexedPng result;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": " + png_error;
    return false;
  }
  png_init_io(png, file.get());
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, 65536, 65536);
  png_read_info(png, info);
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (colour_type != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": not an indexed (palette) PNG";
    return false;
  }
  std::error_code size_error;
  const uintmax_t file_bytes = std::filesystem::file_size(path, size_error);
  const uintmax_t data_bytes = uintmax_t(png_get_rowbytes(png, info)) * png_get_image_height(png, info);
  if (!size_error && data_bytes > DEFLATE_MAX_RATIO * file_bytes) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": " + std::to_string(data_bytes) + " bytes of pixels cannot fit in a file of " +
            std::to_string(file_bytes);
    return false;
  }
  if (bit_depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  result.width = int(png_get_image_width(png, info));
  result.height = int(png_get_image_height(png, info));
  result.pixels.resize(size_t(result.width) * size_t(result.height));
  rows.resize(size_t(result.height));
  for (int y = 0; y < result.height; ++y) rows[size_t(y)] = result.pixels.data() + size_t(y) * size_t(result.width);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_colorp entries = nullptr;
  int entry_count = 0;
  if (png_get_PLTE(png, info, &entries, &entry_count) & PNG_INFO_PLTE) {
    for (int i = 0; i < entry_count; ++i) {
      result.palette_rgb.push_back(entries[i].red);
      result.palette_rgb.push_back(entries[i].green);
      result.palette_rgb.push_back(entries[i].blue);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  image = std::move(result);
  return true;
}

bool write_indexed_png(const std::string& path, const IndexedPng& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    error = path + ": no picture to write";
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = path + ": cannot create";
    return false;
  }
  std::string png_error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = path + ": out of memory";
    return false;
  }
  std::vector<png_color> entries(256);
  std::vector<png_bytep> rows(size_t(image.height));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": " + png_error;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Always 256 entries, so every index a pixel can hold has a colour.
  for (size_t i = 0; i < 256; ++i) {
    if (3 * i + 2 < image.palette_rgb.size()) {
      entries[i] = {image.palette_rgb[3 * i], image.palette_rgb[3 * i + 1], image.palette_rgb[3 * i + 2]};
    } else {
      entries[i] = {0, 0, 0};
    }
  }
  png_set_PLTE(png, info, entries.data(), 256);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    rows[size_t(y)] = const_cast<png_bytep>(image.pixels.data() + size_t(y) * size_t(image.width));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes reach the disk only when the file is closed: a full disk shows there.
  if (std::fclose(file.release()) != 0) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}
