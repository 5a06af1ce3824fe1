/*
 * Compares the colours a PNG shows by its own palette with those of a palette file, index by
 * index, and words the difference as one message. A build command first gets the palette with
 * game_palette_for, then hands it with the picture to warn_unless_game_colours, which warns but
 * does not stop the build. An empty colour list stands for having no palette to compare with, and
 * an empty message for no difference.
 */
#include "palette_match.h"

#include <array>
#include <filesystem>

#include "cli.h"
#include "tool_files.h"

namespace {

constexpr int TRANSPARENT_INDEX = 255;  // never drawn, so its colour does not matter
constexpr int COLOUR_COUNT = 256;

std::string colour_text(const uint8_t* rgb) {
  std::string text = "(";
  text += std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]);
  return text + ")";
}

}  // namespace

// The palette is indexed without a length check, so it must hold its full 768 bytes; only the
// PNG's own palette may be shorter.
std::string palette_mismatch(const IndexedPng& png, const std::vector<uint8_t>& palette,
                             const std::string& palette_name) {
  std::array<bool, COLOUR_COUNT> used{};
  for (uint8_t index : png.pixels) used[index] = true;
  int differing = 0;
  int first = -1;
  int counted = 0;
  for (int i = 0; i < COLOUR_COUNT; ++i) {
    if (!used[size_t(i)] || i == TRANSPARENT_INDEX) continue;
    ++counted;
    const size_t at = size_t(3 * i);
    // A PNG may store fewer than 256 colours. With 16 of them (48 bytes), a pixel of index 16
    // gives at = 48, and 51 is past the end, so the colour counts as differing and is not read.
    const bool same = at + 3 <= png.palette_rgb.size() && png.palette_rgb[at] == palette[at] &&
                      png.palette_rgb[at + 1] == palette[at + 1] &&
                      png.palette_rgb[at + 2] == palette[at + 2];
    if (same) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return "";
  const size_t at = size_t(3 * first);
  const std::string own = at + 3 <= png.palette_rgb.size()
                              ? "is " + colour_text(png.palette_rgb.data() + at)
                              : "is missing from its palette";
  return "colour " + std::to_string(first) + " " + own + ", but " + palette_name + "'s is " +
         colour_text(palette.data() + at) + " (" + std::to_string(differing) + " of the " +
         std::to_string(counted) + " colours it uses differ): the game draws the pixels with " +
         palette_name +
         "'s colours, so the picture will not look as it does here. The image was probably "
         "saved with its colours in another order or as greyscale; map it back onto " +
         palette_name + "'s colours in their order (rpgkit pal export " + palette_name +
         " gives them as a palette file to load), or make " + palette_name +
         " from this picture with rpgkit pal build";
}

GamePalette game_palette_for(const ParsedArgs& args) {
  if (args.has("--palette")) {
    const std::string path = args.value("--palette");
    return {read_palette_file(path), path};
  }
  // An output named without a folder has an empty parent path, so RPG.PAL is then looked for in
  // the current folder.
  const std::filesystem::path beside = std::filesystem::path(args.output).parent_path() / "RPG.PAL";
  // The overload with an error code returns false where the other would throw, so an unreadable
  // folder counts as one without RPG.PAL.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(beside, ignored)) return {};
  return {read_palette_file(beside.string()), beside.string()};
}

void warn_unless_game_colours(const IndexedPng& png, const std::string& source,
                              const GamePalette& palette) {
  if (palette.colours.empty()) return;
  const std::string mismatch = palette_mismatch(png, palette.colours, palette.name);
  if (!mismatch.empty()) warn(source, 0, mismatch);
}
