// 256-colour PCX readers, keeping the departures from the standard that pcx.h lists.
#include "images/pcx.h"

#include <cstring>
#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "images/raw_image.h"
#include "platform/data_files.h"
#include "video/frames.h"
#include "video/palette.h"

namespace {

constexpr size_t PCX_HEADER_BYTES = 128;
constexpr size_t XMIN_OFFSET = 4;
constexpr size_t YMIN_OFFSET = 6;
constexpr size_t XMAX_OFFSET = 8;
constexpr size_t YMAX_OFFSET = 10;
// A byte above this starts a run of (byte - RUN_BASE) pixels; 192 itself is a plain pixel.
constexpr uint8_t RUN_BASE = 192;
constexpr uint8_t PAST_END_BYTE = 255;
// The header, a full screen coded at its worst (a run byte before every pixel), the palette's
// mark and the palette.
constexpr SizeLimit PCX_FILE_LIMIT = {PCX_HEADER_BYTES + 2 * FRAME_BYTES + 1 + PALETTE_BYTES,
                                      "a PCX picture"};

struct PcxFile {
  std::string bytes;
  int width = 0;
  int height = 0;
  size_t next = PCX_HEADER_BYTES;

  uint8_t read() { return next < bytes.size() ? byte_at(bytes, next++) : PAST_END_BYTE; }
};

bool long_enough(const char* name, const std::string& bytes, size_t least, const char* what) {
  if (bytes.size() >= least) return true;
  set_load_error("%s: %zu bytes, too short for the %zu-byte %s", name, bytes.size(), least, what);
  return false;
}

bool open_pcx(const char* name, PcxFile& pcx) {
  if (!read_data_file(name, PCX_FILE_LIMIT, pcx.bytes) ||
      !long_enough(name, pcx.bytes, PCX_HEADER_BYTES, "header"))
    return false;
  int16_t x_min = int16_t(u16_at(pcx.bytes, XMIN_OFFSET));
  int16_t y_min = int16_t(u16_at(pcx.bytes, YMIN_OFFSET));
  int16_t x_max = int16_t(u16_at(pcx.bytes, XMAX_OFFSET));
  int16_t y_max = int16_t(u16_at(pcx.bytes, YMAX_OFFSET));
  if (x_max < x_min || y_max < y_min) {
    set_load_error("%s: window %d,%d to %d,%d ends before it starts", name, x_min, y_min, x_max,
                   y_max);
    return false;
  }
  // Worked out in int, so a window of more than 32767 pixels cannot wrap to a small size.
  pcx.width = x_max - x_min + 1;
  pcx.height = y_max - y_min + 1;
  return true;
}

// Hands every decoded pixel to put(row, column, colour), the pixels of a run that reaches past
// its row's end included; the next row starts with the next byte. Stops when put fails.
template <typename Put>
bool decode_pixels(PcxFile& pcx, Put put) {
  for (int row = 0; row < pcx.height; ++row) {
    int column = 0;
    while (column < pcx.width) {
      uint8_t code = pcx.read();
      int run = 1;
      uint8_t colour = code;
      if (code > RUN_BASE) {
        run = code - RUN_BASE;
        colour = pcx.read();
      }
      for (int i = 0; i < run; ++i, ++column)
        if (!put(row, column, colour)) return false;
    }
  }
  return true;
}

// The last 768 bytes, 8-bit components made 6-bit.
void take_palette(const std::string& bytes, uint8_t* out = palette) {
  size_t first = bytes.size() - PALETTE_BYTES;
  for (int i = 0; i < PALETTE_BYTES; ++i) out[i] = uint8_t(byte_at(bytes, first + i) >> 2);
}

bool fits_screen(const char* name, const PcxFile& pcx) {
  if (pcx.width <= FRAME_WIDTH && pcx.height <= FRAME_HEIGHT) return true;
  set_load_error("%s: picture is %d x %d, larger than %d x %d", name, pcx.width, pcx.height,
                 FRAME_WIDTH, FRAME_HEIGHT);
  return false;
}

}  // namespace

Image* load_pcx_image(const char* name) {
  PcxFile pcx;
  if (!open_pcx(name, pcx)) return nullptr;
  long pixels = long(pcx.width) * pcx.height;
  if (pixels + IMAGE_HEADER_BYTES > SINGLE_IMAGE_MAX_BYTES) {
    set_load_error("%s: picture is %d x %d, more than %ld bytes", name, pcx.width, pcx.height,
                   SINGLE_IMAGE_MAX_BYTES);
    return nullptr;
  }
  Image* image = alloc_image(uint16_t(pcx.width), uint16_t(pcx.height));
  if (!image) {
    set_load_error("%s: out of memory", name);
    return nullptr;
  }
  uint8_t* out = image_pixels(image);
  int width = pcx.width;
  // Run pixels past the row's end are dropped.
  decode_pixels(pcx, [out, width](int row, int column, uint8_t colour) {
    if (column < width) out[row * width + column] = colour;
    return true;
  });
  return image;
}

bool load_pcx_screen(const char* name) {
  PcxFile pcx;
  if (!open_pcx(name, pcx)) return false;
  if (!fits_screen(name, pcx) || !long_enough(name, pcx.bytes, PALETTE_BYTES, "palette"))
    return false;
  // Decoded into a copy so that a bad file leaves save_buffer as it was. Run pixels past the
  // row's end go on into the buffer, to the right of the picture and round into the next row.
  std::vector<uint8_t> frame(save_buffer, save_buffer + FRAME_BYTES);
  bool inside = decode_pixels(pcx, [&frame](int row, int column, uint8_t colour) {
    long at = long(row) * FRAME_WIDTH + column;
    if (at >= FRAME_BYTES) return false;
    frame[size_t(at)] = colour;
    return true;
  });
  if (!inside) {
    set_load_error("%s: a run of pixels reaches past the end of the screen", name);
    return false;
  }
  std::memcpy(save_buffer, frame.data(), FRAME_BYTES);
  take_palette(pcx.bytes);
  return true;
}

bool load_pcx_palette(const char* name) {
  std::string bytes;
  if (!read_data_file(name, PCX_FILE_LIMIT, bytes) ||
      !long_enough(name, bytes, PALETTE_BYTES, "palette"))
    return false;
  take_palette(bytes);
  return true;
}

bool load_pcx_picture(const char* name, PcxPicture& picture) {
  PcxFile pcx;
  if (!open_pcx(name, pcx) || !fits_screen(name, pcx) ||
      !long_enough(name, pcx.bytes, PALETTE_BYTES, "palette"))
    return false;
  const int width = pcx.width;
  std::vector<uint8_t> pixels(size_t(width) * size_t(pcx.height));
  decode_pixels(pcx, [&pixels, width](int row, int column, uint8_t colour) {
    if (column < width) pixels[size_t(row) * size_t(width) + size_t(column)] = colour;
    return true;
  });
  picture.width = width;
  picture.height = pcx.height;
  picture.pixels.swap(pixels);
  take_palette(pcx.bytes, picture.palette);
  return true;
}
