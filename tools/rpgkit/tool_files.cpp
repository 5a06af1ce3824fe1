/*
 * Wraps file helpers that report failure as a bool plus a message, so that callers get a result or
 * an exception. Text, byte and palette reads all pass through read_text and share its size limit,
 * while PNG files use their own reader. Each write asks for Durability::SYNCED.
 */
#include "tool_files.h"

#include "cli.h"
#include "files/whole_file.h"
#include "platform/bounded_read.h"

std::string read_text(const std::string& path) {
  std::string bytes, error;
  if (!read_bounded_file(path, path, FileKinds::REGULAR,
                         {SOURCE_FILE_MAX_BYTES, "an rpgkit source"}, bytes, error))
    throw ToolFailure{error};
  return bytes;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  const std::string bytes = read_text(path);
  // Converts each char modulo 256, so a byte held as a signed -45 comes out as 0xD3.
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  // An empty vector may hold no buffer at all, which a write must not be given.
  if (!write_whole_file(path, bytes.empty() ? nullptr : bytes.data(), bytes.size(),
                        Durability::SYNCED, error))
    throw ToolFailure{error};
}

void write_text(const std::string& path, const std::string& text) {
  std::string error;
  if (!write_whole_file(path, text, Durability::SYNCED, error)) throw ToolFailure{error};
}

std::vector<uint8_t> read_palette_file(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  // Must come before the resize, which would pad a 700-byte file with 68 zero bytes.
  if (bytes.size() < PALETTE_BYTES)
    fail(path, std::to_string(bytes.size()) + " bytes, a palette file holds " +
                   std::to_string(PALETTE_BYTES));
  // Drops whatever follows the colours: a 772-byte file loses its last 4 bytes.
  bytes.resize(PALETTE_BYTES);
  return bytes;
}

std::vector<uint8_t> export_palette(const std::string& palette_path) {
  // The result has either 0 or PALETTE_BYTES bytes; an empty path opens no file.
  return palette_path.empty() ? std::vector<uint8_t>() : read_palette_file(palette_path);
}

IndexedPng read_png(const std::string& path) {
  IndexedPng image;
  std::string error;
  if (!read_indexed_png(path, image, error)) throw ToolFailure{error};
  return image;
}

void write_png(const std::string& path, const IndexedPng& image) {
  std::string error;
  if (!write_indexed_png(path, image, Durability::SYNCED, error)) throw ToolFailure{error};
}
