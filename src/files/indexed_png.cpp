#include "files/indexed_png.h"

#include <png.h>

#include <cstring>

#include "platform/bounded_read.h"

namespace {

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Deflate packs at most 1032 bytes into one: a header that claims more pixel data than the
// file could hold is refused before the pixels are allocated, not after gigabytes are.
constexpr uintmax_t DEFLATE_MAX_RATIO = 1032;
// The largest picture any source needs (a full sheet of 200 cells of 255 x 255 is 13 million
// pixels), with room to spare; a larger one is refused before its pixels are allocated.
constexpr uintmax_t MAX_PIXELS = uintmax_t(1) << 26;

// libpng reads the file's bytes from memory, after the bounded read.
struct MemoryReader {
  const std::string& bytes;
  size_t next = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->bytes.size() - reader->next < count) png_error(png, "Read Error");
  std::memcpy(out, reader->bytes.data() + reader->next, count);
  reader->next += count;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), count);
}

void flush_nothing(png_structp) {}

bool decode_indexed_png(const std::string& bytes, const std::string& path, IndexedPng& image,
                        std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = path + ": not a PNG file";
    return false;
  }
  std::string png_error;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = path + ": out of memory";
    return false;
  }
  // Everything that libpng may abandon by longjmp is owned outside this frame.
  std::vector<png_bytep> rows;
  IndexedPng result;
  MemoryReader reader{bytes, 8};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": " + png_error;
    return false;
  }
  png_set_read_fn(png, &reader, read_from_memory);
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, 65536, 65536);
  png_read_info(png, info);
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (colour_type != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    const bool grey = !(colour_type & PNG_COLOR_MASK_COLOR);
    error = path + ": not an indexed (palette) PNG but " + (grey ? "greyscale" : "truecolour") +
            (colour_type & PNG_COLOR_MASK_ALPHA ? " with alpha" : "") +
            ", whose pixels are colours, not palette indices; save it as an indexed PNG of at "
            "most 256 colours with the game's palette (RPG.PAL's colours, in its order)";
    return false;
  }
  // The pixels as they are kept, one byte each once packed pixels are spread out: a 1-bit
  // picture takes eight times the bytes its rows pack into.
  const uintmax_t pixel_bytes =
      uintmax_t(png_get_image_width(png, info)) * png_get_image_height(png, info);
  const uintmax_t packed_bytes =
      uintmax_t(png_get_rowbytes(png, info)) * png_get_image_height(png, info);
  if (packed_bytes > DEFLATE_MAX_RATIO * bytes.size() || pixel_bytes > MAX_PIXELS) {
    error = path + ": " + std::to_string(png_get_image_width(png, info)) + " x " +
            std::to_string(png_get_image_height(png, info)) + " pixels, " +
            (pixel_bytes > MAX_PIXELS
                 ? "more than the " + std::to_string(MAX_PIXELS) + " a picture may hold"
                 : "more than a file of " + std::to_string(bytes.size()) + " bytes can hold");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (bit_depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  result.width = int(png_get_image_width(png, info));
  result.height = int(png_get_image_height(png, info));
  result.pixels.resize(size_t(result.width) * size_t(result.height));
  rows.resize(size_t(result.height));
  for (int y = 0; y < result.height; ++y)
    rows[size_t(y)] = result.pixels.data() + size_t(y) * size_t(result.width);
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

// The whole PNG file in memory, so that it reaches the disk in one whole-file write.
bool encode_indexed_png(const IndexedPng& image, const std::string& path, std::string& bytes,
                        std::string& error) {
  std::string png_error;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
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
  png_set_write_fn(png, &bytes, write_to_memory, flush_nothing);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Always 256 entries, so every index a pixel can hold has a colour.
  for (size_t i = 0; i < 256; ++i) {
    if (3 * i + 2 < image.palette_rgb.size()) {
      entries[i] = {image.palette_rgb[3 * i], image.palette_rgb[3 * i + 1],
                    image.palette_rgb[3 * i + 2]};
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
  return true;
}

}  // namespace

bool read_indexed_png(const std::string& path, IndexedPng& image, std::string& error) {
  std::string bytes;
  if (!read_bounded_file(path, path, FileKinds::REGULAR,
                         {SOURCE_FILE_MAX_BYTES, "a PNG source"}, bytes, error))
    return false;
  return decode_indexed_png(bytes, path, image, error);
}

bool write_indexed_png(const std::string& path, const IndexedPng& image, Durability durability,
                       std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    error = path + ": no picture to write";
    return false;
  }
  std::string bytes;
  return encode_indexed_png(image, path, bytes, error) &&
         write_whole_file(path, bytes, durability, error);
}
