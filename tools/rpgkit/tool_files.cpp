#include "tool_files.h"

#include <cstdio>
#include <memory>

#include "cli.h"

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

std::vector<uint8_t> read_bytes(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) fail(path, "cannot open");
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.insert(bytes.end(), block, block + got);
  if (std::ferror(file.get())) fail(path, "cannot read");
  return bytes;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) fail(path, "cannot create");
  // An empty vector may hold no buffer at all, which fwrite must not be given.
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  if (!written || std::fflush(file.get()) != 0) fail(path, "cannot write");
}

void write_text(const std::string& path, const std::string& text) {
  write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> read_palette_file(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  if (bytes.size() < PALETTE_BYTES)
    fail(path, std::to_string(bytes.size()) + " bytes, a palette file holds " + std::to_string(PALETTE_BYTES));
  bytes.resize(PALETTE_BYTES);
  return bytes;
}

std::vector<uint8_t> export_palette(const std::string& palette_path) {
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
  if (!write_indexed_png(path, image, error)) throw ToolFailure{error};
}
