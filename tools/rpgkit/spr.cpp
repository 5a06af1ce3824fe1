// rpgkit spr: an image bank (.SPR) from a folder of PNGs or a sheet of cells, and back.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli.h"
#include "command.h"
#include "palette_match.h"
#include "tool_files.h"
#include "video/image.h"

namespace fs = std::filesystem;

namespace {

constexpr int BANK_IMAGES_MAX = 200;
constexpr long RECORD_IMAGE_MAX_BYTES = 65535;  // the Image block a record becomes, header included
constexpr size_t HEADER_BYTES = 13;             // never read by the game; written as zeros
// The 16-bit count follows the 13 header bytes, so the offset table starts at 13 + 2 = 15.
constexpr size_t COUNT_OFFSET = 13;
constexpr size_t TABLE_OFFSET = 15;

// One image on its way into or out of a bank: width x height palette indices, row by row, without
// the sheet or file it came from.
struct Picture {
  std::string source;  // names the image in messages
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

// The 4 bytes are the record's two 16-bit sides. 320x200 comes to 64004 and fits; 256x256 comes to
// 65540 and is refused.
void check_size(const Picture& p) {
  if (long(p.width) * p.height + 4 > RECORD_IMAGE_MAX_BYTES)
    fail(p.source,
         std::to_string(p.width) + "x" + std::to_string(p.height) +
             " is too large for a bank image (width * height + 4 must stay within 65535 bytes)");
}

// Lays the bank out as header, count, offset table and records. Offsets count from the start of
// the file, so the whole table is worked out from the pixel sizes before a record is written. Two
// 16x16 images give a table ending at 15 + 8 = 23, so the records start at 23 and at 23 + 4 + 256
// = 283.
std::vector<uint8_t> bank_bytes(const std::vector<Picture>& pictures, const std::string& where) {
  if (pictures.empty()) fail(where, "no images");
  if (pictures.size() > BANK_IMAGES_MAX)
    fail(where, std::to_string(pictures.size()) + " images, a bank holds at most 200");
  std::vector<uint8_t> out(HEADER_BYTES, 0);
  append_u16(out, uint16_t(pictures.size()));
  uint32_t position = uint32_t(TABLE_OFFSET + 4 * pictures.size());
  for (const Picture& p : pictures) {
    append_u32(out, position);
    position += uint32_t(4 + p.pixels.size());
  }
  for (const Picture& p : pictures) {
    check_size(p);
    // Sides are stored less one, so a width of 16 is written as 15; read_bank adds the one back.
    append_u16(out, uint16_t(p.width - 1));
    append_u16(out, uint16_t(p.height - 1));
    out.insert(out.end(), p.pixels.begin(), p.pixels.end());
  }
  return out;
}

std::vector<Picture> folder_pictures(const std::string& folder, const GamePalette& palette) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && extension_of(entry.path().string()) == ".png")
      names.push_back(entry.path().filename().string());
  }
  // A picture's place in the sorted names is its number in the bank. Names compare character by
  // character, so 10.png comes before 2.png unless the numbers are padded with zeros.
  std::sort(names.begin(), names.end());
  std::vector<Picture> pictures;
  for (const std::string& name : names) {
    std::string path = (fs::path(folder) / name).string();
    IndexedPng png = read_png(path);
    warn_unless_game_colours(png, path, palette);
    pictures.push_back({path, png.width, png.height, std::move(png.pixels)});
  }
  return pictures;
}

// Splits at the first x: 16x24 gives 16 and 24. Sides that are too large for a bank image can pass
// here and are refused later by check_size.
void parse_cell(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !parse_int(text.substr(0, x), 1, 65536, w) ||
      !parse_int(text.substr(x + 1), 1, 65536, h))
    usage_fail("--cell takes WIDTHxHEIGHT, e.g. 16x16: " + text);
  width = int(w);
  height = int(h);
}

// "--count used": the cells up to the last one with something drawn in it.
constexpr const char* COUNT_USED = "used";

// An empty cell is transparent throughout; a cell of colour 0 is a black tile.
bool cell_empty(const IndexedPng& sheet, int left, int top, int cell_w, int cell_h) {
  for (int y = 0; y < cell_h; ++y) {
    // The cell lies inside the sheet's rows, so the step from row to row is the sheet's width, not
    // the cell's.
    const uint8_t* row = sheet.pixels.data() + size_t(top + y) * size_t(sheet.width) + size_t(left);
    for (int x = 0; x < cell_w; ++x) {
      if (row[x] != TRANSPARENT_COLOUR) return false;
    }
  }
  return true;
}

// Steps back from the sheet's last cell while the cells are empty. In a sheet of 4 columns and 2
// rows whose last drawn cell is number 4, count goes 8, 7, 6, 5 and stops there. Empty cells
// before a drawn one stay, so the numbers of the later cells do not shift. A wholly empty sheet
// still gives 1.
long used_cells(const IndexedPng& sheet, int cell_w, int cell_h) {
  const int columns = sheet.width / cell_w;
  long count = long(columns) * (sheet.height / cell_h);
  while (count > 1 && cell_empty(sheet, int((count - 1) % columns) * cell_w,
                                 int((count - 1) / columns) * cell_h, cell_w, cell_h))
    --count;
  return count;
}

std::vector<Picture> sheet_pictures(const std::string& path, const ParsedArgs& args,
                                    const GamePalette& palette) {
  int cell_w, cell_h;
  parse_cell(args.value("--cell"), cell_w, cell_h);
  IndexedPng sheet = read_png(path);
  // This also refuses a cell larger than the sheet, as 8 % 16 is 8, so columns cannot be 0 in the
  // divisions below.
  if (sheet.width % cell_w != 0 || sheet.height % cell_h != 0)
    fail(path, std::to_string(sheet.width) + "x" + std::to_string(sheet.height) +
                   " is not a whole number of " + std::to_string(cell_w) + "x" +
                   std::to_string(cell_h) + " cells");
  const int columns = sheet.width / cell_w;
  const long cells = long(columns) * (sheet.height / cell_h);
  long count = cells;
  // The word is tested first because parse_int takes only numbers. Without --count, count stays at
  // all the cells.
  if (args.value("--count") == COUNT_USED) {
    count = used_cells(sheet, cell_w, cell_h);
  } else if (args.has("--count") && !parse_int(args.value("--count"), 1, cells, count)) {
    fail(path, "--count must be 1 to " + std::to_string(cells) +
                   ", the cells the sheet holds, or " + COUNT_USED);
  }
  std::vector<Picture> pictures;
  // Stops once the limit is passed, so a huge sheet is not copied in full before the check after
  // the loop refuses it.
  for (long c = 0; c < count && pictures.size() <= BANK_IMAGES_MAX; ++c) {
    // Cells are numbered row by row: with 4 columns of 16x24 cells, cell 5 is column 1 of row 1,
    // at left 16 and top 24.
    const int left = int(c % columns) * cell_w;
    const int top = int(c / columns) * cell_h;
    Picture p{path + " cell " + std::to_string(c), cell_w, cell_h, {}};
    for (int y = 0; y < cell_h; ++y) {
      const uint8_t* row =
          sheet.pixels.data() + size_t(top + y) * size_t(sheet.width) + size_t(left);
      p.pixels.insert(p.pixels.end(), row, row + cell_w);
    }
    pictures.push_back(std::move(p));
  }
  if (count > BANK_IMAGES_MAX)
    fail(path, std::to_string(count) + " cells, a bank holds at most 200 images (use --count)");
  // Only the cells that go into the bank are drawn.
  IndexedPng kept{0, 0, {}, sheet.palette_rgb};
  // The kept cells' pixels are pooled under the sheet's palette, so colours used only in cells
  // left out of the bank raise no warning, and the sheet is checked once rather than cell by cell.
  for (const Picture& p : pictures)
    kept.pixels.insert(kept.pixels.end(), p.pixels.begin(), p.pixels.end());
  warn_unless_game_colours(kept, path, palette);
  return pictures;
}

void build(const ParsedArgs& args) {
  std::vector<Picture> pictures;
  const GamePalette palette = game_palette_for(args);
  if (args.has("--cell")) {
    pictures = sheet_pictures(args.input, args, palette);
  } else {
    // A folder gives one image per file, so there are no cells to count.
    if (args.has("--count")) usage_fail("--count goes with --cell");
    if (!fs::is_directory(args.input))
      fail(args.input, "not a folder (give --cell WxH for a sheet)");
    pictures = folder_pictures(args.input, palette);
  }
  // bank_bytes makes its checks and builds the whole bank before write_bytes is called.
  write_bytes(args.output, bank_bytes(pictures, args.input));
}

// Finds each record through the offset table, so records need not follow one another in table
// order. A bank of 0 images is accepted here, though bank_bytes refuses to build one.
std::vector<Picture> read_bank(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  if (bytes.size() < TABLE_OFFSET) fail(path, "too short for a sprite bank");
  // Read as a signed number, so a stored 65535 is -1 and is reported as such.
  const int16_t count = int16_t(u16_at(bytes, COUNT_OFFSET));
  if (count < 0 || count > BANK_IMAGES_MAX)
    fail(path, "image count " + std::to_string(count) + " is not 0 to 200");
  if (bytes.size() < TABLE_OFFSET + 4 * size_t(count)) fail(path, "shorter than its offset table");
  std::vector<Picture> pictures;
  for (int i = 0; i < count; ++i) {
    const std::string name = path + " image " + std::to_string(i);
    const size_t at = u32_at(bytes, TABLE_OFFSET + 4 * size_t(i));
    // The first test must come before the subtraction: with an offset past the end, the unsigned
    // difference would wrap round to a huge number and pass.
    if (at > bytes.size() || bytes.size() - at < 4)
      fail(name, "record lies beyond the end of the file");
    // The game adds 1 in 16 bits, so a field of 65535 is an empty image.
    const int width = uint16_t(u16_at(bytes, at) + 1);
    const int height = uint16_t(u16_at(bytes, at + 2) + 1);
    const size_t size = size_t(width) * size_t(height);
    if (width == 0 || height == 0) fail(name, "empty image, a PNG cannot hold it");
    // Compares what is left after the 4-byte record header, which the test above has shown to be
    // there.
    if (bytes.size() - at - 4 < size) fail(name, "pixels run past the end of the file");
    Picture p{
        name, width, height,
        std::vector<uint8_t>(bytes.begin() + long(at + 4), bytes.begin() + long(at + 4 + size))};
    // A record can lie wholly inside the file and still be larger than a bank image may be, for
    // instance 300x300.
    check_size(p);
    pictures.push_back(std::move(p));
  }
  return pictures;
}

std::string image_file_name(size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "%03zu.png", index);
  return name;
}

// Reads the whole bank and checks the names it will write before it makes the folder or writes the
// first image, then looks for PNGs in the folder that this export did not write.
void export_bank(const ParsedArgs& args) {
  std::vector<Picture> pictures = read_bank(args.input);
  std::vector<uint8_t> palette = export_palette(args.value("--palette"));
  for (size_t i = 0; i < pictures.size(); ++i)
    refuse_output_over_inputs("the image", (fs::path(args.output) / image_file_name(i)).string());
  fs::create_directories(args.output);
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The pixels are moved out, so after this loop pictures serves only for its size. The palette
    // is copied, as each PNG carries its own.
    IndexedPng png{pictures[i].width, pictures[i].height, std::move(pictures[i].pixels), palette};
    write_png((fs::path(args.output) / image_file_name(i)).string(), png);
  }
  // A PNG left from an earlier, larger bank would slip into the next build.
  for (const fs::directory_entry& entry : fs::directory_iterator(args.output)) {
    const std::string name = entry.path().filename().string();
    if (extension_of(name) != ".png") continue;
    bool written = false;
    // Compares with the names just written: after a bank of 5 images, 004.png is known and 005.png
    // is not. Strays are only warned about, not deleted.
    for (size_t i = 0; i < pictures.size() && !written; ++i) written = name == image_file_name(i);
    if (!written)
      warn(entry.path().string(), 0,
           "not part of this bank, but 'spr build' of the folder would take it");
  }
}

int run(int argc, char** argv) {
  return run_actions(
      "spr",
      "A bank holds up to 200 images, each at most 65535 bytes with its 4-byte header.\n"
      "PNG pixels are palette indices used as they are; colour 255 is transparent. Build\n"
      "warns when a PNG's colours at the indices it uses are not those of the game's palette\n"
      "(--palette, default the RPG.PAL beside BANK.SPR when there is one). A sheet's cells go\n"
      "into the bank row by row; --count used leaves out the empty cells at its end (wholly\n"
      "transparent).",
      {{"build",
        "spr build DIR|SHEET.png [--cell WxH [--count N|used]] [--palette RPG.PAL] -o BANK.SPR",
        {"--cell", "--count", "--palette"},
        build,
        {"--palette"}},
       {"export",
        "spr export BANK.SPR [--palette RPG.PAL] -o DIR",
        {"--palette"},
        export_bank,
        {"--palette"}}},
      argc, argv);
}

// The bank steps in recipe.cpp begin with the word spr and reach this command through
// find_command, so the name has to be the same in both places.
const RegisterCommand registered{{"spr", "image banks (.SPR) from PNGs, and back", run}};

}  // namespace
