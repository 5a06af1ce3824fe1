// rpgkit fce: a raw image (.FCE, an Image block as it lies in memory) from a PNG, and back.
#include "cli.h"
#include "command.h"
#include "palette_match.h"
#include "source_builds.h"
#include "tool_files.h"

namespace {

constexpr long RAW_IMAGE_MAX_BYTES = 32767;  // the game reads raw images only below 32768 bytes

// Works on header values and PNG sizes alike. 320 x 102 needs 32644 bytes and passes; 320 x 103
// needs 32964 and fails.
void check_size(const std::string& path, long width, long height) {
  if (width * height + 4 > RAW_IMAGE_MAX_BYTES)
    fail(path,
         std::to_string(width) + "x" + std::to_string(height) +
             " is too large for a raw image (width * height + 4 must stay within 32767 bytes)");
}

void build(const ParsedArgs& args) {
  const IndexedPng png = read_png(args.input);
  // The bytes are made first, so an oversized image fails before any colour warning, and the
  // output is written last, after every check.
  const std::vector<uint8_t> out = raw_image_bytes(png, args.input);
  warn_unless_game_colours(png, args.input, game_palette_for(args));
  write_bytes(args.output, out);
}

void export_image(const ParsedArgs& args) {
  std::vector<uint8_t> bytes = read_bytes(args.input);
  // The two size words take four bytes; this check also keeps the size() - 4 below from wrapping
  // round.
  if (bytes.size() < 4) fail(args.input, "too short for a raw image");
  const int width = u16_at(bytes, 0);
  const int height = u16_at(bytes, 2);
  check_size(args.input, width, height);
  // A zero side passes check_size, since 0 + 4 is within the limit, so it is refused separately.
  if (width == 0 || height == 0) fail(args.input, "empty image, a PNG cannot hold it");
  const size_t size = size_t(width) * size_t(height);
  // An 8 x 8 image needs 68 bytes: a file of 67 is refused, one of 70 is exported with a warning
  // about 2 bytes.
  if (bytes.size() - 4 < size) fail(args.input, "shorter than its width and height say");
  if (bytes.size() - 4 > size)
    warn(args.input, 0,
         std::to_string(bytes.size() - 4 - size) + " bytes after the pixels are not kept");
  IndexedPng png{width, height,
                 std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + long(4 + size)),
                 export_palette(args.value("--palette"))};
  write_png(args.output, png);
}

// "--palette" is listed twice for each action: as an option, so the parser accepts it, and as an
// input, so that -o may not name the same file.
int run(int argc, char** argv) {
  return run_actions(
      "fce",
      "A raw image is width and height as 16-bit words, then the pixels; it must stay\n"
      "within 32767 bytes. PNG pixels are palette indices used as they are; build warns\n"
      "when the PNG's colours at the indices it uses are not those of the game's palette\n"
      "(--palette, default the RPG.PAL beside OUT.FCE when there is one).",
      {{"build",
        "fce build IN.png [--palette RPG.PAL] -o OUT.FCE",
        {"--palette"},
        build,
        {"--palette"}},
       {"export",
        "fce export IN.FCE [--palette RPG.PAL] -o OUT.png",
        {"--palette"},
        export_image,
        {"--palette"}}},
      argc, argv);
}

const RegisterCommand registered{
    {"fce", "raw images and portraits (.FCE) from a PNG, and back", run}};

}  // namespace

// For an image that is not empty, the size check keeps each side at 32763 or less, so the casts to
// 16 bits lose nothing.
std::vector<uint8_t> raw_image_bytes(const IndexedPng& png, const std::string& source_path) {
  check_size(source_path, png.width, png.height);
  std::vector<uint8_t> out;
  append_u16(out, uint16_t(png.width));
  append_u16(out, uint16_t(png.height));
  out.insert(out.end(), png.pixels.begin(), png.pixels.end());
  return out;
}
