// rpgkit pcx: a 256-colour PCX picture (a title picture) from a PNG.
#include "cli.h"
#include "command.h"
#include "tool_files.h"

namespace {

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr size_t HEADER_BYTES = 128;
constexpr uint8_t PALETTE_MARK = 12;
constexpr uint8_t RUN_BASE = 192;  // a byte above it starts a run of (byte - 192) pixels
constexpr int LONGEST_RUN = 63;

std::vector<uint8_t> header(int width, int height) {
  std::vector<uint8_t> bytes(HEADER_BYTES, 0);
  bytes[0] = 10;  // manufacturer
  bytes[1] = 5;   // version: with a 256-colour palette
  bytes[2] = 1;   // run-length encoded
  bytes[3] = 8;   // bits per pixel
  const auto put_u16 = [&bytes](size_t at, int value) {
    bytes[at] = uint8_t(value & 0xFF);
    bytes[at + 1] = uint8_t(value >> 8);
  };
  put_u16(8, width - 1);
  put_u16(10, height - 1);
  put_u16(12, 72);
  put_u16(14, 72);
  bytes[65] = 1;  // planes
  put_u16(66, width);
  put_u16(68, 1);  // colour palette
  return bytes;
}

// Runs never cross a row; a pixel of 192 or more is written as a run of one, as every reader
// (the game, which reads 192 alone as a pixel, included) reads it the same.
void encode_row(const uint8_t* row, int width, std::vector<uint8_t>& out) {
  for (int x = 0; x < width;) {
    int run = 1;
    while (x + run < width && run < LONGEST_RUN && row[x + run] == row[x]) ++run;
    if (run > 1 || row[x] >= RUN_BASE) out.push_back(uint8_t(RUN_BASE + run));
    out.push_back(row[x]);
    x += run;
  }
}

void build(const ParsedArgs& args) {
  const IndexedPng png = read_png(args.input);
  if (png.width > SCREEN_WIDTH || png.height > SCREEN_HEIGHT)
    fail(args.input, std::to_string(png.width) + "x" + std::to_string(png.height) +
                         " is larger than the screen (320x200)");
  // The game reads rows of exactly the width; other readers want an even number of bytes.
  if (png.width % 2 != 0)
    fail(args.input, "width " + std::to_string(png.width) + " is odd: make it even");
  std::vector<uint8_t> palette =
      args.has("--palette") ? read_palette_file(args.value("--palette")) : png.palette_rgb;
  palette.resize(PALETTE_BYTES, 0);
  std::vector<uint8_t> out = header(png.width, png.height);
  for (int y = 0; y < png.height; ++y)
    encode_row(png.pixels.data() + size_t(y) * size_t(png.width), png.width, out);
  out.push_back(PALETTE_MARK);
  out.insert(out.end(), palette.begin(), palette.end());
  write_bytes(args.output, out);
}

int run(int argc, char** argv) {
  return run_actions(
      "pcx",
      "A 256-colour PCX of at most 320x200 with an even width. PNG pixels are palette\n"
      "indices used as they are; the file's palette is the PNG's, or RPG.PAL's with\n"
      "--palette (the game draws a title picture through RPG.PAL whatever the file holds).",
      {{"build",
        "pcx build IN.png [--palette RPG.PAL] -o OUT.PCX",
        {"--palette"},
        build,
        {"--palette"}}},
      argc, argv);
}

const RegisterCommand registered{{"pcx", "title pictures (.PCX) from a PNG", run}};

}  // namespace
