// Tiled layer data: CSV text, or base64 of little-endian 32-bit gids, raw or zlib/gzip-compressed.
#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "cli.h"
#include "tiled_map.h"

namespace {

constexpr long MAP_CELLS_MAX = 65535;  // the game multiplies width by height in 16 bits
constexpr long MAP_SIDE_MAX =
    2047;  // the last pixel of cell 2047 is 32767, the game's 16-bit limit

// Gives the 6-bit value, 0 to 63, or -1 for a character outside the alphabet. Whitespace and '='
// also count as -1 here, so decode_base64 has to deal with both before it calls this.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Each character adds six bits, and a byte leaves as soon as eight are waiting. "AQAAAA==" brings
// 36 bits, which make the bytes 1, 0, 0, 0 (gid 1); the last 4 bits are only fill and are dropped.
std::vector<uint8_t> decode_base64(const std::string& text, const std::string& file, int line) {
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  bool padded = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '=') {
      // Once padding has begun, only more '=' or whitespace may follow; a further digit is refused
      // below.
      padded = true;
      continue;
    }
    const int value = base64_value(c);
    if (value < 0 || padded) fail_at(file, line, "layer data is not valid base64");
    // At most 6 bits wait from before, so no more than 12 are in use. Older bits may shift out of
    // the top, and the cast to uint8_t cuts off those already written.
    bits = bits << 6 | uint32_t(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(uint8_t(bits >> bit_count));
    }
  }
  return bytes;
}

// Inflates into exactly `size` bytes: more or fewer is a layer of the wrong size.
std::vector<uint8_t> inflate_layer(const std::vector<uint8_t>& packed, bool gzip, size_t size,
                                   const std::string& file, int line) {
  // The spare byte is how a stream that is too long shows itself: it fills size + 1 bytes, where a
  // correct one stops at size.
  std::vector<uint8_t> out(size + 1);
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
    fail_at(file, line, "zlib cannot start");
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = uInt(packed.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = out.size() - stream.avail_out;
  // Must come before the checks, because fail_at throws and the inflate state would then leak.
  inflateEnd(&stream);
  // Z_BUF_ERROR with a full buffer means too much data, so it passes on to the clearer message
  // below. With room left over it means the stream was cut short, and that fails here.
  if (result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced == out.size()))
    fail_at(file, line,
            std::string("layer data does not decompress (") + (gzip ? "gzip" : "zlib") + ")");
  if (produced > size)
    fail_at(file, line,
            "layer data holds more tiles than the map's " + std::to_string(size / 4) + " cells");
  // The division rounds down, so an output even one byte short counts as one cell fewer and fails.
  // After this, produced equals size and the resize drops just the spare byte.
  check_layer_length(produced / 4, size / 4, file, line);
  out.resize(size);
  return out;
}

}  // namespace

void check_map_size(int width, int height, const std::string& file, int line) {
  if (width < 1 || height < 1 || width > MAP_SIDE_MAX || height > MAP_SIDE_MAX)
    fail_at(file, line,
            "map size " + std::to_string(width) + "x" + std::to_string(height) + " is not 1 to " +
                std::to_string(MAP_SIDE_MAX) + " cells a side");
  // Both sides are within 2047 by now, so the product cannot overflow a long. 255x257 = 65535
  // still passes, 256x256 = 65536 does not.
  if (long(width) * height > MAP_CELLS_MAX)
    fail_at(file, line,
            "map of " + std::to_string(width) + "x" + std::to_string(height) + " = " +
                std::to_string(long(width) * height) + " cells, a .MAP holds at most 65535");
}

void check_layer_length(size_t gids, size_t cells, const std::string& file, int line) {
  if (gids != cells)
    fail_at(file, line,
            "layer data holds " + std::to_string(gids) + " tiles, the map has " +
                std::to_string(cells) + " cells");
}

// gids and lines grow together, one entry per field, so lines should come in empty. A comma after
// the last number is accepted, since nothing is left to read behind it.
std::vector<uint32_t> decode_csv_gids(const std::string& text, size_t count, int width,
                                      const std::string& file, int line, std::vector<int>& lines) {
  std::vector<uint32_t> gids;
  size_t at = 0;
  int field_line = line;  // the text starts on the line of its <data> tag
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
      field_line += text[at++] == '\n';
    if (at == text.size()) break;
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::string field = text.substr(at, end - at);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back())))
      field.pop_back();
    long value = 0;
    if (!parse_int(field, 0, 0xFFFFFFFFL, value)) {
      const size_t cell = gids.size();
      // Column first, then row: in a map 20 wide, cell 25 is (5, 1). A field past the last cell
      // has no position to name.
      const std::string where = width > 0 && cell < count
                                    ? " (cell (" + std::to_string(cell % size_t(width)) + ", " +
                                          std::to_string(cell / size_t(width)) + "))"
                                    : "";
      // A line of 0 means unknown, and counting on from it would give a false number.
      fail_at(file, line > 0 ? field_line : 0,
              "layer data: \"" + field + "\" is not a tile gid" + where);
    }
    gids.push_back(uint32_t(value));
    lines.push_back(field_line);
    // Counts the breaks that were trimmed off the field's tail, after its own line has been
    // stored.
    field_line += int(std::count(text.begin() + long(at), text.begin() + long(end), '\n'));
    at = end + 1;
  }
  check_layer_length(gids.size(), count, file, line);
  return gids;
}

std::vector<uint32_t> decode_base64_gids(const std::string& text, const std::string& compression,
                                         size_t count, const std::string& file, int line) {
  std::vector<uint8_t> bytes = decode_base64(text, file, line);
  if (compression == "zlib" || compression == "gzip") {
    bytes = inflate_layer(bytes, compression == "gzip", 4 * count, file, line);
  } else if (!compression.empty()) {
    fail_at(file, line,
            "layer compression \"" + compression + "\" is not supported (use CSV, zlib or gzip)");
  }
  // Must precede the division, which would round a few stray bytes away and let the length check
  // pass.
  if (bytes.size() % 4 != 0) fail_at(file, line, "layer data is not a whole number of 32-bit gids");
  check_layer_length(bytes.size() / 4, count, file, line);
  std::vector<uint32_t> gids(count);
  // Built byte by byte, lowest first, so the host's byte order does not matter: 01 00 00 80 gives
  // 0x80000001, tile 1 with a flip bit. The casts come before the shifts because a byte of 128 or
  // more shifted by 24 would not fit a signed int.
  for (size_t i = 0; i < count; ++i)
    gids[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
              uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
  return gids;
}
