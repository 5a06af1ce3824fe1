// rpgkit pal: the game palette RPG.PAL from a GIMP palette or an indexed PNG, and back.
#include <cstdio>
#include <sstream>

#include "cli.h"
#include "command.h"
#include "tool_files.h"

namespace {

// Converts between a palette file of plain red, green, blue bytes and two forms that can be
// edited: GIMP text and an indexed PNG. build picks a reader by the source's extension, fills up
// the missing colours and writes the result; export goes the other way, to a text list or a swatch
// image. Both directions pass one flat vector in which colour i starts at byte 3 * i.
constexpr int COLOURS = 256;
constexpr int SWATCH_SIDE = 16;  // the exported PNG: index = y * 16 + x

// Gives an empty string for a line of blanks only. Carriage returns count as blanks, so files with
// DOS line ends parse too.
std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin);
}

// The GIMP palette text format: a "GIMP Palette" line, optional Name: and Columns: lines,
// '#' comments, then one "R G B name" line per colour.
std::vector<uint8_t> parse_gpl(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<uint8_t> colours;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = trim(line);
    if (number == 1) {
      if (line != "GIMP Palette")
        fail_at(path, 1, "not a GIMP palette (first line is not \"GIMP Palette\")");
      continue;
    }
    // rfind with position 0 looks only at the start of the line, so it is a prefix test.
    if (line.empty() || line[0] == '#' || line.rfind("Name:", 0) == 0 ||
        line.rfind("Columns:", 0) == 0)
      continue;
    std::istringstream fields(line);
    std::string r, g, b;
    // Only the first three fields are read; the colour's name after them is ignored.
    fields >> r >> g >> b;
    long value[3];
    if (!parse_int(r, 0, 255, value[0]) || !parse_int(g, 0, 255, value[1]) ||
        !parse_int(b, 0, 255, value[2]))
      fail_at(path, number, "expected \"R G B name\" with values 0 to 255");
    // Tested before the colour is added: the 256th finds 765 bytes and goes in, the 257th finds
    // 768 and is refused.
    if (colours.size() == 3 * COLOURS) fail_at(path, number, "more than 256 colours");
    for (long v : value) colours.push_back(uint8_t(v));
  }
  // The counter is still 0 only when not one line could be read, so the first-line test never ran.
  if (number == 0) fail(path, "empty file, not a GIMP palette");
  return colours;
}

void build(const ParsedArgs& args) {
  std::string ext = extension_of(args.input);
  std::vector<uint8_t> colours;
  if (ext == ".gpl") {
    colours = parse_gpl(args.input);
  } else if (ext == ".png") {
    // Only the PNG's palette is used; its pixels play no part.
    colours = read_png(args.input).palette_rgb;
    if (colours.size() > 3 * COLOURS) fail(args.input, "more than 256 colours");
  } else {
    usage_fail("the source must be a .gpl or .png file: " + args.input);
  }
  // The added zero bytes are black. Both sources have already refused more than 256 colours.
  colours.resize(PALETTE_BYTES, 0);
  write_bytes(args.output, colours);
}

// Needs all 768 bytes, as the loop indexes them unchecked. The header lines are ones parse_gpl
// accepts or skips, so the output can be built again. The longest line has 22 characters, well
// within the buffer.
void export_gpl(const std::vector<uint8_t>& colours, const std::string& path) {
  std::string text = "GIMP Palette\nName: RPG\nColumns: 16\n#\n";
  char line[64];
  for (int i = 0; i < COLOURS; ++i) {
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", colours[3 * i], colours[3 * i + 1],
                  colours[3 * i + 2], i);
    text += line;
  }
  write_text(path, text);
}

// Pixel i has the value i, row by row, so each colour shows once: colour 35 is at x 3, y 2.
void export_swatch(const std::vector<uint8_t>& colours, const std::string& path) {
  IndexedPng swatch;
  swatch.width = SWATCH_SIDE;
  swatch.height = SWATCH_SIDE;
  for (int i = 0; i < COLOURS; ++i) swatch.pixels.push_back(uint8_t(i));
  swatch.palette_rgb = colours;
  write_png(path, swatch);
}

void export_palette_file(const ParsedArgs& args) {
  std::string ext = extension_of(args.output);
  // Checked before the input is read, so a wrong output name is reported first.
  if (ext != ".gpl" && ext != ".png")
    usage_fail("the output must be a .gpl or .png file: " + args.output);
  std::vector<uint8_t> colours = read_palette_file(args.input);
  if (ext == ".gpl") {
    export_gpl(colours, args.output);
  } else {
    export_swatch(colours, args.output);
  }
}

int run(int argc, char** argv) {
  return run_actions(
      "pal",
      "The palette file holds 256 colours of 8-bit red, green, blue; a source with fewer\n"
      "colours leaves the rest black. An exported .png is a 16x16 swatch, index = y*16+x.",
      {{"build", "pal build SRC.gpl|SRC.png -o RPG.PAL", {}, build},
       {"export", "pal export RPG.PAL -o OUT.gpl|OUT.png", {}, export_palette_file}},
      argc, argv);
}

const RegisterCommand registered{
    {"pal", "the game palette RPG.PAL from a .gpl or .png, and back", run}};

}  // namespace
