/*
 * Runs the rpgkit tool through the shell and makes PNG files for it to read. A run builds one
 * quoted command line, sends both output streams to files in the temp folder and reads them back
 * once the tool has ended, so a second run in the same folder overwrites the first one's output.
 * The PNG bytes are put together by hand from chunks, with zlib for the packing and the checksums.
 */
#include "support/rpgkit_runner.h"

#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>

namespace rpgkit_test {

namespace {

std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
  // added and the quoting opened again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string rpgkit_path() {
  const char* binary_dir = std::getenv("RPG_BINARY_DIR");
  if (!binary_dir) return "";
  const std::string path = std::string(binary_dir) + "/tools/rpgkit";
  return std::filesystem::exists(path) ? path : "";
}

ToolRun run_rpgkit(const TempDir& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
  const std::string out_file = dir.file("rpgkit-stdout.txt");
  const std::string err_file = dir.file("rpgkit-stderr.txt");
  std::string command;
  for (const std::string& variable : environment) {
    const size_t equals = variable.find('=');
    // Only the value is quoted, since the shell does not take a quoted name as an assignment.
    command += variable.substr(0, equals) + "=" + shell_quote(variable.substr(equals + 1)) + " ";
  }
  command += shell_quote(rpgkit_path());
  for (const std::string& a : args) command += " " + shell_quote(a);
  command += " >" + shell_quote(out_file) + " 2>" + shell_quote(err_file);
  const int raw = std::system(command.c_str());
  // system gives a wait status, not an exit status; a tool ended by a signal counts as -1.
  const int status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return {status, read_file(out_file), read_file(err_file)};
}

void expect_rpgkit_ok(const TempDir& dir, const std::vector<std::string>& args) {
  const ToolRun run = run_rpgkit(dir, args);
  std::string joined;
  for (const std::string& a : args) joined += " " + a;
  EXPECT_EQ(run.status, 0) << "rpgkit" << joined << "\n" << run.stderr_text;
}

void write_png_fixture(const TempDir& dir, const std::string& name, int width, int height,
                       const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& palette) {
  std::string error;
  IndexedPng png{width, height, pixels, palette};
  ASSERT_TRUE(write_indexed_png(dir.file(name), png, Durability::UNSYNCED, error)) << error;
}

namespace {

void append_be32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char(value >> shift);
}

void append_chunk(std::string& out, const char* type, const std::string& data) {
  append_be32(out, uint32_t(data.size()));
  // The checksum covers the type and the data but not the length before them.
  const std::string body = type + data;
  out += body;
  append_be32(out,
              uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An 8-bit PNG of colour type 0 (grey, one byte a pixel) or 2 (RGB, three).
std::string colour_png_bytes(int width, int height, char colour_type, int channels) {
  std::string header;
  append_be32(header, uint32_t(width));
  append_be32(header, uint32_t(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08", 1) + colour_type + std::string("\x00\x00\x00", 3);
  std::string raw;
  // Each row starts with a filter byte of 0, so two RGB pixels take 1 + 6 = 7 bytes.
  for (int y = 0; y < height; ++y) raw += '\0' + std::string(size_t(channels * width), '\x40');
  std::string packed(compressBound(uLong(raw.size())), '\0');
  // Holds the room available on the way in and the packed length on the way out.
  uLongf packed_size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
           reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", packed);
  append_chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string rgb_png_bytes(int width, int height) { return colour_png_bytes(width, height, 2, 3); }
std::string grey_png_bytes(int width, int height) { return colour_png_bytes(width, height, 0, 1); }

}  // namespace rpgkit_test
