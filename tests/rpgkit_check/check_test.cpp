// rpgkit check: a clean scene passes, each fault is found at its line, "map " is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "support/rpgkit_runner.h"
#include "text/fonts.h"

using namespace rpgkit_test;

namespace {

// Writes small game folders to disk, runs "rpgkit check" on them and compares the exit status and
// the report. The byte builders make maps, image banks, portraits and PCX pictures; a Scene
// gathers one scene's files, with defaults that check clean, and write_scene stores it beside the
// start-up files. Two tables of faults start from such a clean scene and feed one test, which
// looks up each expected line with report_line. The remaining tests cover notes, limits, "#map"
// from scene to scene, built sources and usage errors.
const char* const DAT_HEADER = "number col row sprite direction move talk\n";
// The player at cell (2, 2) and actor 1, who talks on Space, at (4, 2).
const std::string CLEAN_DAT = std::string(DAT_HEADER) + "0 2 2 0 1 0 0\n1 4 2 0 1 0 0\n";
// Section 1 is there because actor 1 of CLEAN_DAT talks; without it the check would warn. The
// final line feed lets with_map append another section.
const std::string CLEAN_TLK = "' The entry script says nothing.\n##0\n##1\nHello.\n";
// The expected messages spell these sizes and cells out, as in "the 20 x 13 map", so a change here
// means changing them too.
constexpr int MAP_WIDTH = 20;
constexpr int MAP_HEIGHT = 13;
constexpr int SOLID_COL = 5;
constexpr int SOLID_ROW = 5;

using Layers = std::function<void(std::vector<uint8_t>& tiles, std::vector<uint8_t>& attrs)>;

// Tile 1 everywhere, every cell free but one solid cell; then the edit.
std::string map_bytes(const Layers& edit = nullptr) {
  // 21 zero bytes, two 16-bit sizes, then a byte per cell for tiles and again for attributes: 21 +
  // 4 + 260 + 260 = 545 bytes.
  std::vector<uint8_t> bytes(21, 0);
  append_u16(bytes, MAP_WIDTH);
  append_u16(bytes, MAP_HEIGHT);
  std::vector<uint8_t> tiles(MAP_WIDTH * MAP_HEIGHT, 1);
  std::vector<uint8_t> attrs(MAP_WIDTH * MAP_HEIGHT, 0);
  // Cells lie row by row, so cell (col, row) is at row * MAP_WIDTH + col; (5, 5) is 105.
  attrs[SOLID_ROW * MAP_WIDTH + SOLID_COL] = 1;
  // The edit comes last and so may overwrite the solid cell too. The test for null is needed, as
  // calling an empty std::function throws.
  if (edit) edit(tiles, attrs);
  bytes.insert(bytes.end(), tiles.begin(), tiles.end());
  bytes.insert(bytes.end(), attrs.begin(), attrs.end());
  return std::string(bytes.begin(), bytes.end());
}

// The map with its bottom row solid, as a border.
std::string bottom_border_map() {
  return map_bytes([](std::vector<uint8_t>&, std::vector<uint8_t>& attrs) {
    // Row 12 is the last 20 attributes, 240 to 259. An exit in it is expected to be out of reach,
    // while one in the top row is touched from below.
    std::fill(attrs.end() - MAP_WIDTH, attrs.end(), 1);
  });
}

// An image bank of count 1 x 1 images.
std::string sprite_bank_bytes(int count) {
  std::vector<uint8_t> bytes(13, 0);
  append_u16(bytes, uint16_t(count));
  // Taken while bytes holds just the 15 header bytes, before the offset table grows it. For two
  // images the records start at 15 + 8 = 23, with offsets 23 and 28.
  const uint32_t first_record = uint32_t(bytes.size() + 4 * size_t(count));
  for (int i = 0; i < count; ++i) append_u32(bytes, first_record + uint32_t(5 * i));
  for (int i = 0; i < count; ++i) {
    append_u16(bytes, 0);
    append_u16(bytes, 0);
    bytes.push_back(7);
  }
  return std::string(bytes.begin(), bytes.end());
}

// A raw image (width, height, pixels) as the portraits are stored.
std::string raw_image_bytes(int width, int height) {
  std::vector<uint8_t> bytes;
  append_u16(bytes, uint16_t(width));
  append_u16(bytes, uint16_t(height));
  bytes.insert(bytes.end(), size_t(width) * size_t(height), 7);
  return std::string(bytes.begin(), bytes.end());
}

// A file of the game besides the scenes; no bytes: the file is absent.
struct GameFile {
  std::string name;
  // An empty string is not the same as no value: it would write a file of 0 bytes.
  std::optional<std::string> bytes;
};

// What a game needs to start, and the three portraits.
std::vector<GameFile> startup_files() {
  // The fault tables lean on these sizes: 2 tiles put tile 3 out of the bank, 8 sprites allow base
  // 0 but not base 4, and W5.FCE, drawn from row 27, ends at row 27 + 90 - 1 = 116, clear of the
  // dialogue panel.
  return {{"RPG.PAL", std::string(768, '\0')},
          {"ENGLISH.FNT", std::string(LATIN_FONT_BYTES, '\0')},
          {"HANGUL.FNT", std::string(HANGUL_FONT_BYTES, '\0')},
          {"TILE.SPR", sprite_bank_bytes(2)},
          {"SPRITE.SPR", sprite_bank_bytes(8)},
          {"W5.FCE", raw_image_bytes(48, 90)},
          {"M7.FCE", raw_image_bytes(48, 64)},
          {"M6.FCE", raw_image_bytes(48, 64)}};
}

// The start-up files, each replaced or removed as the list says.
void write_game_files(const TempDir& dir, const std::vector<GameFile>& changes = {}) {
  // Starts from the full list on each call. A second call in the same folder therefore puts the
  // default start-up files back, but leaves a file that only the first call added.
  std::vector<GameFile> files = startup_files();
  for (const GameFile& change : changes) {
    auto same = std::find_if(files.begin(), files.end(),
                             [&](const GameFile& f) { return f.name == change.name; });
    // A name outside the start-up list, such as GAME.TXT, is added; a name given twice keeps its
    // last entry.
    if (same == files.end())
      files.push_back(change);
    else
      *same = change;
  }
  for (const GameFile& file : files) {
    if (file.bytes)
      dir.write(file.name, *file.bytes);
    else
      std::filesystem::remove(dir.file(file.name));
  }
}

// The defaults make a scene that checks clean, so a test names just what it changes. The fault
// tables also fill this by position, as Scene{tlk, dat, map, files}, so the order of the fields
// matters.
struct Scene {
  // Empty means that no TLK file is written, not an empty script.
  std::string tlk = CLEAN_TLK;
  std::string dat = CLEAN_DAT;
  std::string map = map_bytes();
  std::vector<GameFile> files;  // changes to the start-up files
};

void write_scene(const TempDir& dir, const std::string& name, const Scene& scene) {
  write_game_files(dir, scene.files);
  if (!scene.tlk.empty()) dir.write(name + ".TLK", scene.tlk);
  dir.write(name + ".DAT", scene.dat);
  dir.write(name + ".MAP", scene.map);
}

// Checks with -v, so that notes are shown too.
ToolRun check(const TempDir& dir, const std::vector<std::string>& scenes) {
  std::vector<std::string> args = {"check", "-v", "--data", dir.path()};
  args.insert(args.end(), scenes.begin(), scenes.end());
  return run_rpgkit(dir, args);
}

// The report line that starts with the place and holds the message, or "".
std::string report_line(const std::string& report, const std::string& place,
                        const std::string& message) {
  // The search with rfind at position 0 can match only at the start of the line, so it is a prefix
  // test. An empty place therefore accepts any line of the tool.
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    // Every line speaks in the tool's voice: "rpgkit check: " and then the place.
    if (line.rfind("rpgkit check: " + place, 0) == 0 && line.find(message) != std::string::npos)
      return line;
  }
  return "";
}

TEST(RpgkitCheck, CleanSceneGivesStatusZeroAndSaysNothing) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // {} takes all of Scene's defaults. The fault tests rest on this result: if the plain scene gave
  // a warning, their status of 1 would prove nothing.
  write_scene(dir, "BLANK", {});
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  EXPECT_EQ(run.stdout_text, "rpgkit check: 1 scene, no warnings\n");
}

struct Fault {
  const char* what;
  Scene scene;
  const char* file;  // the scene file that the warning names
  int line;          // 0: the file as a whole
  std::string message;
  bool note = false;  // a note, which leaves the status at 0
};

Scene with_files(const std::vector<GameFile>& files) {
  Scene scene;
  scene.files = files;
  return scene;
}

Scene with_map(const std::string& map, const std::string& records) {
  Scene scene;
  // Records passed here may have a talking actor 2; its section exists so that reach is the only
  // thing left to report.
  scene.tlk = CLEAN_TLK + "##2\nBye.\n";
  scene.map = map;
  scene.dat = DAT_HEADER + records;
  return scene;
}

// Replaces the whole script while actor 1 still talks, so the text passed has to hold a section 1
// to avoid a second warning.
Scene with_tlk(const std::string& tlk) {
  Scene scene;
  scene.tlk = tlk;
  return scene;
}

Scene with_dat(const std::string& records) {
  Scene scene;
  scene.dat = DAT_HEADER + records;
  return scene;
}

// Numbers in the messages follow from the inputs. Flags go through 16 bits: 65036 - 65536 = -500,
// 65537 - 65536 = 1. Lines are cut at 79 bytes: 10000 bytes make 127 pieces, and "' " with 77
// letters fills the first piece exactly, so the "##1" after it starts piece 2 and reads as a
// header.
std::vector<Fault> faults() {
  const std::string tail = "##1\nHello.\n";
  Scene no_script;
  no_script.tlk = "";
  Scene short_map;
  // 100 of 545 bytes: the header is whole and the tile layer breaks off after 75 of its 260 cells.
  short_map.map = map_bytes().substr(0, 100);
  return {
      {"unclosed if", with_tlk("##0\n#if set flag(1)\nHi.\n" + tail + "#endif\nBye.\n"),
       "BLANK.TLK", 2,
       "#if without its #endif in section 0: when the condition fails, skipping runs past the "
       "section's end (line 4) "
       "and the section goes on with line 7, in section 1"},
      {"unclosed if in the last section", with_tlk(tail + "##0\n#if not flag(1)\nHi.\n"),
       "BLANK.TLK", 4,
       "#if without its #endif in section 0: when the condition fails, the rest of the file is "
       "skipped"},
      {"unclosed if running to the end", with_tlk("##0\n#if not flag(1)\n" + tail), "BLANK.TLK", 2,
       "skipping runs past the section's end (line 3) to the end of the file"},
      {"stray endif", with_tlk("##0\n#endif\n" + tail), "BLANK.TLK", 2,
       "#endif with no #if open in this section"},
      {"set flag without blank", with_tlk("##0\n#setflag(3)\n" + tail), "BLANK.TLK", 2,
       "matches no command: ignored; did you mean \"#set flag(\"?"},
      {"set flag with two blanks", with_tlk("##0\n#set  flag(3)\n" + tail), "BLANK.TLK", 2,
       "did you mean \"#set flag(\"?"},
      {"map without blank", with_tlk("##0\n#mapBLANK\n" + tail), "BLANK.TLK", 2,
       "did you mean \"#map \"?"},
      {"if that is no condition", with_tlk("##0\n#if flag(3)\nHi.\n#endif\n" + tail), "BLANK.TLK",
       2, "is neither \"#if set flag(\" nor \"#if not flag(\""},
      {"flag 500", with_tlk("##0\n#set flag(500)\n" + tail), "BLANK.TLK", 2,
       "flag 500 is outside 0..499: the command is ignored"},
      {"flag wrapping out of range", with_tlk("##0\n#if set flag(65036)\n#endif\n" + tail),
       "BLANK.TLK", 2,
       "flag -500 (written 65036, which the 16-bit conversion turns into -500) is outside 0..499: "
       "the condition is "
       "ignored"},
      {"flag wrapping into range", with_tlk("##0\n#not flag(65537)\n" + tail), "BLANK.TLK", 2,
       "flag 1 (written 65537, which the 16-bit conversion turns into 1)"},
      {"flag without number", with_tlk("##0\n#set flag()\n" + tail), "BLANK.TLK", 2,
       "no flag number: it reads as flag 0"},
      {"map to a missing scene", with_tlk("##0\n#map NOWHERE\n" + tail), "BLANK.TLK", 2,
       "scene \"NOWHERE\": NOWHERE.MAP and NOWHERE.DAT missing, so the scene does not change"},
      {"map with a trailing blank", with_tlk("##0\n#map BLANK \n" + tail), "BLANK.TLK", 2,
       "(the name includes blanks)"},
      {"map out of the folder", with_tlk("##0\n#map ../BLANK\n" + tail), "BLANK.TLK", 2, "refused"},
      {"map with a separator", with_tlk("##0\n#map maps/BLANK\n" + tail), "BLANK.TLK", 2,
       "refused"},
      {"run talk to a missing section", with_tlk("##0\n#run talk(7)\n" + tail), "BLANK.TLK", 2,
       "run talk(7): BLANK.TLK has no section 7, so nothing runs"},
      {"move without comma", with_tlk("##0\n#move 3 4\n" + tail), "BLANK.TLK", 2,
       "\"#move \" without a comma after its first number"},
      {"mset without comma", with_tlk("##0\n#mset 30\n" + tail), "BLANK.TLK", 2,
       "\"#mset \" without a comma after its first number"},
      {"direction 5", with_tlk("##0\n#direct 5\n" + tail), "BLANK.TLK", 2,
       "direction 5 is not 0..3"},
      {"text wider than the panel", with_tlk("##0\n" + std::string(38, 'x') + "\n" + tail),
       "BLANK.TLK", 2, "text of 38 bytes: the panel fits 37"},
      {"caption wider than its box", with_tlk("##0\n#str " + std::string(33, 'x') + "\n" + tail),
       "BLANK.TLK", 2, "caption of 33 bytes: its box fits 32"},
      {"unknown speaker", with_tlk("##0\n[Nobody] Hi.\n" + tail), "BLANK.TLK", 2,
       "speaker line names no one", true},
      {"line of 100 bytes", with_tlk("##0\n' " + std::string(98, 'c') + "\n" + tail), "BLANK.TLK",
       2,
       "line of 100 bytes: the game reads lines in pieces of at most 79 bytes, each handled as a "
       "line of its own, "
       "piece 2 reads as a text line"},
      {"line of 10000 bytes", with_tlk("##0\n" + std::string(10000, 'x') + "\n" + tail),
       "BLANK.TLK", 2,
       "each handled as a line of its own, pieces 2 to 127 each read as a text line"},
      {"line of exactly 79 bytes", with_tlk("##0\n" + std::string(79, 'a') + "\n" + tail),
       "BLANK.TLK", 2, "piece 2 reads as an empty text line (an extra empty row)"},
      {"long line before the first header making one",
       with_tlk("' " + std::string(77, 'c') + "##1\n" + tail), "BLANK.TLK", 1,
       "piece 2 reads as a section header"},
      {"byte 0x00", with_tlk(std::string("##0\nHi\0there\n", 13) + tail), "BLANK.TLK", 2,
       "byte 0x00"},
      {"byte 0x1A", with_tlk("##0\n\x1A" + tail), "BLANK.TLK", 2,
       "byte 0x1A ends the file for the game: the 11 bytes"},
      {"section defined twice", with_tlk("##0\n##0\nAgain.\n" + tail), "BLANK.TLK", 2,
       "section 0 is defined again: the game always runs the one at line 1"},
      {"header without digits", with_tlk("##\n" + tail), "BLANK.TLK", 1,
       "section header without a number"},
      {"no section at all", with_tlk("Hello.\n"), "BLANK.TLK", 0, "no section header"},
      {"missing script", no_script, "BLANK.TLK", 0, "missing: the scene's script reads as empty"},
      {"map the game refuses", short_map, "BLANK.MAP", 0,
       "the game refuses it: BLANK.MAP: 100 bytes, expected"},
      {"malformed record", with_dat("0 2 2 0 1 0 0\n1 4 x 0 1 0 0\n2 6 2 0 1 0 0\n"), "BLANK.DAT",
       3, "the game stops reading actors here"},
      {"sign without digits", with_dat("0 2 2 0 1 0 0\n1 4 -\n2 0 1 0 0\n"), "BLANK.DAT", 3,
       "the game stops reading actors here"},
      {"record cut short", with_dat("0 2 2 0 1 0 0\n1 4 2 0 1 0\n"), "BLANK.DAT", 3,
       "the file ends inside a record of 6 numbers"},
      {"byte 0x00 in a record", with_dat(std::string("0 2 2 0 1 0 0\n1 4\0 2 0 1 0 0\n", 29)),
       "BLANK.DAT", 3,
       "byte 0x00 where an actor record goes on: the game stops reading actors here"},
      {"byte 0x1A before a record",
       with_dat("0 2 2 0 1 0 0\n\x1A"
                "1 4 2 0 1 0 0\n"),
       "BLANK.DAT", 3,
       "byte 0x1A ends the file for the game: the 14 bytes after it are never read"},
      {"long first line",
       Scene{CLEAN_TLK,
             std::string(85, '-') + "\n" + CLEAN_DAT.substr(std::string(DAT_HEADER).size()),
             map_bytes(),
             {}},
       "BLANK.DAT", 1, "first line longer than 79 bytes"},
      {"actor 200", with_dat("0 2 2 0 1 0 0\n200 4 2 0 1 0 0\n"), "BLANK.DAT", 3,
       "actor number 200 is not 0..199"},
      {"negative actor", with_dat("0 2 2 0 1 0 0\n-1 4 2 0 1 0 0\n"), "BLANK.DAT", 3,
       "actor number -1 is not 0..199"},
      {"actor placed twice", with_dat("0 2 2 0 1 0 0\n1 4 2 0 1 0 0\n1 6 2 0 1 0 0\n"), "BLANK.DAT",
       4, "actor 1 is placed again: this record replaces the one at line 3"},
      {"no player", with_dat("1 4 2 0 1 0 0\n"), "BLANK.DAT", 0, "no record for actor 0"},
      {"actor on a solid cell", with_dat("0 2 2 0 1 0 0\n1 5 5 0 1 0 0\n"), "BLANK.DAT", 3,
       "actor 1 stands on a solid cell (5, 5)"},
      {"actor outside the map", with_dat("0 2 2 0 1 0 0\n1 20 2 0 1 0 0\n"), "BLANK.DAT", 3,
       "actor 1 stands outside the 20 x 13 map"},
      {"actor left of the map", with_dat("0 -1 2 0 1 0 0\n1 4 2 0 1 0 0\n"), "BLANK.DAT", 2,
       "actor 0 stands outside the 20 x 13 map"},
      {"sprite base beyond the bank", with_dat("0 2 2 0 1 0 0\n1 4 2 4 1 0 0\n"), "BLANK.DAT", 3,
       "actor 1: sprite base 4 needs images 4..11, and SPRITE.SPR holds 8"},
      {"talk mode that never talks", with_dat("0 2 2 0 1 0 0\n1 4 2 0 1 0 2\n"), "BLANK.DAT", 3,
       "actor 1: talk mode 2 never talks", true},
      {"talking actor without a section", with_dat("0 2 2 0 1 0 0\n1 4 2 0 1 0 0\n5 6 2 0 1 0 1\n"),
       "BLANK.DAT", 4,
       "actor 5 talks (talk mode 1), but BLANK.TLK has no section 5: bumping into it does nothing"},
      {"no palette", with_files({{"RPG.PAL", std::nullopt}}), "RPG.PAL", 0,
       "missing; the game does not start without it"},
      {"short palette", with_files({{"RPG.PAL", std::string(700, '\0')}}), "RPG.PAL", 0,
       "the game refuses it: RPG.PAL: 700 bytes, expected 768; the game does not start without it"},
      {"long palette", with_files({{"RPG.PAL", std::string(800, '\0')}}), "RPG.PAL", 0,
       "800 bytes: the game reads the first 768 and never the rest", true},
      {"no Latin font", with_files({{"ENGLISH.FNT", std::nullopt}}), "ENGLISH.FNT", 0,
       "missing; the game does not start"},
      {"short Hangul font", with_files({{"HANGUL.FNT", std::string(100, '\0')}}), "HANGUL.FNT", 0,
       "100 bytes, the game reads " + std::to_string(HANGUL_FONT_BYTES) +
           ": the glyphs past the end are blank"},
      {"no tiles", with_files({{"TILE.SPR", std::nullopt}}), "TILE.SPR", 0,
       "missing; the game does not start"},
      {"no sprites", with_files({{"SPRITE.SPR", std::nullopt}}), "SPRITE.SPR", 0,
       "missing; the game does not start"},
      {"portrait a speaker needs",
       [] {
         // A lambda called on the spot, because the row needs both a script and a file change. The
         // name is in Johab, as no tlk build runs here. The expected message starts at
         // "/BLANK.TLK:2" because the folder before it varies.
         Scene scene = with_tlk("##0\n[\x94\x61\x9C\x61\xA0\x61] Hi.\n##1\nHello.\n");
         scene.files = {{"M7.FCE", std::nullopt}};
         return scene;
       }(),
       "M7.FCE", 0, "/BLANK.TLK:2), and no portrait is drawn"},
      {"portrait into the panel",
       [] {
         // Rows 27 to 27 + 120 - 1 = 146 are covered. It is a note, so the status must stay 0.
         Scene scene = with_tlk("##0\n[\x88\x61\x90\x61] Hi.\n##1\nHello.\n");
         scene.files = {{"W5.FCE", raw_image_bytes(48, 120)}};
         return scene;
       }(),
       "W5.FCE", 0,
       "portrait of 48 x 120 drawn from row 27 reaches row 146, into the dialogue panel", true},
      {"tile beyond the bank",
       Scene{CLEAN_TLK,
             CLEAN_DAT,
             map_bytes([](std::vector<uint8_t>& tiles, std::vector<uint8_t>&) {
               // Cell (7, 2). The report is to name the first bad cell in row order, (9, 0) with
               // tile 200, and count both.
               tiles[2 * MAP_WIDTH + 7] = 3;
               tiles[9] = 200;
             }),
             {}},
       "BLANK.MAP", 0,
       "cell (9, 0) has tile 200, and TILE.SPR holds 2 tiles: nothing is drawn there (2 cells in "
       "all)"},
      {"overlay beyond the bank",
       Scene{CLEAN_TLK,
             CLEAN_DAT,
             map_bytes([](std::vector<uint8_t>& tiles, std::vector<uint8_t>& attrs) {
               // Tile 2 is still in the bank, so the ground itself gives no warning; only tile 3,
               // laid over it, is missing.
               tiles[3] = 2;
               attrs[3] = 4;
             }),
             {}},
       "BLANK.MAP", 0,
       "cell (3, 0) has attribute 4, which lays tile 3 over characters, and TILE.SPR holds 2 "
       "tiles: no overlay is drawn (1 cell in all)"},
      {"text before the camera moves in a scene entered by map",
       with_tlk("' arriving\n##0\n#if not flag(3)\nWelcome.\n#move 3,3\n#endif\n##1\n#map BLANK\n"),
       "BLANK.TLK", 4,
       "section 0 of a scene entered by \"#map\" shows this before the camera moves: the game "
       "centres the camera on "
       "the player only after the section, so the page shows the new map where the old camera was; "
       "put \"#move "
       "X,Y\" (or \"#mset\") at the top of section 0"},
      {"exit in the bottom border",
       with_map(bottom_border_map(), "0 2 2 0 1 0 0\n1 4 2 0 1 0 0\n2 9 12 -1 1 0 1\n"),
       "BLANK.DAT", 4,
       "actor 2 (talk mode 1) is never touched: no place the player can walk to is beside it"},
      {"talker walled in",
       with_map(map_bytes([](std::vector<uint8_t>&, std::vector<uint8_t>& attrs) {
                  // Rows 4 and 6 close the cells above and below actor 1 at (15, 5), corners
                  // included; the statement after the loop closes its left and right.
                  for (int col : {14, 15, 16})
                    attrs[4 * MAP_WIDTH + col] = attrs[6 * MAP_WIDTH + col] = 1;
                  attrs[5 * MAP_WIDTH + 14] = attrs[5 * MAP_WIDTH + 16] = 1;
                }),
                "0 2 2 0 1 0 0\n1 15 5 0 1 0 0\n"),
       "BLANK.DAT", 3, "actor 1 (talk mode 0) is never touched"},
  };
}

// A 256-colour PCX of one colour, every pixel coded alone, with every palette byte the same.
std::string pcx_bytes(int width, int height, uint8_t palette_byte) {
  std::vector<uint8_t> bytes(128, 0);
  // PCX holds the last column and row, not the size, low byte first: width 320 is 319, stored as
  // 0x3F 0x01. Byte 11 stays 0, which limits the height to 256.
  bytes[8] = uint8_t(width - 1);
  bytes[9] = uint8_t((width - 1) >> 8);
  bytes[10] = uint8_t(height - 1);
  // The value 7 is below 0xC0, so each byte is a pixel by itself and not a run length.
  bytes.insert(bytes.end(), size_t(width) * size_t(height), 7);
  // The byte 12 marks the 256-colour palette, which takes the last 768 bytes of the file.
  bytes.push_back(12);
  // Passing 0 matches the all-zero RPG.PAL of startup_files; 255 makes the picture's palette
  // differ.
  bytes.insert(bytes.end(), 768, palette_byte);
  return std::string(bytes.begin(), bytes.end());
}

const char* const EXTENDED = "script = extended\n";

Scene game_with(const std::string& game_txt, const std::string& tlk = CLEAN_TLK,
                std::vector<GameFile> files = {}) {
  Scene scene = with_tlk(tlk);
  // GAME.TXT is not among the start-up files, so without this the game has none and its script
  // counts as designed. Added last, it wins over an entry of the same name in files.
  files.push_back({"GAME.TXT", game_txt});
  scene.files = files;
  return scene;
}

// What a game file declares, and the extended script's lines.
std::vector<Fault> extension_faults() {
  const std::string tail = "##1\nHello.\n";
  // The size decides the edges in the messages: at (5, 80) the portrait ends at row 80 + 64 - 1 =
  // 143, and at (300, 53) it ends at column 300 + 48 - 1 = 347.
  const GameFile tom{"TOM.FCE", raw_image_bytes(48, 64)};
  return {
      {"game file key unknown", game_with("name = G\nnmae = G\n"), "GAME.TXT", 2,
       "unknown key \"nmae\" (name, script, title picture, speaker): ignored"},
      {"game file refused", game_with("name = G\nscript = fancy\n"), "GAME.TXT", 2,
       "script \"fancy\": designed or extended; the game does not start"},
      {"title picture missing", game_with("title picture = T.PCX\n"), "GAME.TXT", 1,
       "title picture T.PCX: missing; the title menu stands on black"},
      {"title picture of another palette",
       game_with("title picture = T.PCX\n", CLEAN_TLK, {{"T.PCX", pcx_bytes(4, 2, 255)}}), "T.PCX",
       0, "its palette differs from RPG.PAL"},
      {"cast portrait missing", game_with("speaker = Tom, TOM.FCE, 5, 53\n"), "GAME.TXT", 1,
       "portrait TOM.FCE: missing; no portrait is drawn"},
      {"cast portrait into the panel",
       game_with("speaker = Tom, TOM.FCE, 5, 80\n", CLEAN_TLK, {tom}), "GAME.TXT", 1,
       "portrait TOM.FCE of 48 x 64 at (5, 80) reaches row 143: it runs into the dialogue panel"},
      {"cast portrait past the right edge",
       game_with("speaker = Tom, TOM.FCE, 300, 53\n", CLEAN_TLK, {tom}), "GAME.TXT", 1,
       "reaches column 347: past the screen's right edge"},
      {"else in a designed game", with_tlk("##0\n#if set flag(1)\n#else\n#endif\n" + tail),
       "BLANK.TLK", 3,
       "\"#else\" is a command only in a game whose GAME.TXT says \"script = extended\""},
      {"choice in a game with only a name",
       game_with("name = G\n", "##0\n#choice flag(1) a\n#choice flag(2) b\n" + tail), "BLANK.TLK",
       2, "\"#choice\" is a command only in a game whose GAME.TXT says"},
      {"stray else", game_with(EXTENDED, "##0\n#else\n" + tail), "BLANK.TLK", 2,
       "#else with no #if open in this section"},
      {"second else", game_with(EXTENDED, "##0\n#if set flag(1)\n#else\n#else\n#endif\n" + tail),
       "BLANK.TLK", 4, "a second #else in one block (the first at line 3)"},
      {"choice of one", game_with(EXTENDED, "##0\n#choice flag(1) a\nHi.\n" + tail), "BLANK.TLK", 2,
       "a choice of 1 options"},
      {"choice of four",
       game_with(EXTENDED,
                 "##0\n#choice flag(1) a\n#choice flag(2) b\n#choice flag(3) c\n"
                 "#choice flag(4) d\n" +
                     tail),
       "BLANK.TLK", 2, "a choice of 4 options"},
      {"choice without flag(", game_with(EXTENDED, "##0\n#choice 1 a\n#choice flag(2) b\n" + tail),
       "BLANK.TLK", 2, "not \"#choice flag(N) TEXT\""},
      {"choice flag out of range",
       game_with(EXTENDED, "##0\n#choice flag(1) a\n#choice flag(500) b\n" + tail), "BLANK.TLK", 3,
       "the option's flag is not a number in 0..499"},
      {"choice option too wide",
       game_with(EXTENDED,
                 "##0\n#choice flag(1) " + std::string(36, 'w') + "\n#choice flag(2) b\n" + tail),
       "BLANK.TLK", 2, "option of 36 bytes: the panel fits 35"},
      {"speaker not in the cast",
       game_with("speaker = Tom, TOM.FCE, 5, 53\n", "##0\n[Tomas] Hi.\n" + tail, {tom}),
       "BLANK.TLK", 2, "list it in GAME.TXT as \"speaker = NAME\"", true},
  };
}

TEST(RpgkitCheck, AGameWithEveryExtensionWellUsedIsClean) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The counterpart of extension_faults: a portrait that ends at row 116, a speaker without one, a
  // choice of two, one #else in its block. A rule made too strict shows up here.
  write_scene(dir, "BLANK",
              game_with("name = G\n" + std::string(EXTENDED) +
                            "title picture = T.PCX\nspeaker = Tom, TOM.FCE, 5, 53\n"
                            "speaker = Narrator\n",
                        "##0\n[Tom] Hi.\n[Narrator] Then.\n#choice flag(1) a\n#choice flag(2) b\n"
                        "#if set flag(1)\nA.\n#else\nB.\n#endif\n##1\nHello.\n",
                        {{"TOM.FCE", raw_image_bytes(48, 64)}, {"T.PCX", pcx_bytes(320, 200, 0)}}));
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
}

TEST(RpgkitCheck, NotesAreCountedAndShownOnlyWithV) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  write_scene(dir, "BLANK", with_tlk("##0\n[Nobody] Hi.\n##1\nHello.\n"));
  // Run without -v by hand, as check() adds it. The note leaves the status at 0 and is only
  // counted, with a hint at -v.
  const ToolRun quiet = run_rpgkit(dir, {"check", "--data", dir.path(), "BLANK"});
  EXPECT_EQ(quiet.status, 0) << quiet.stderr_text;
  EXPECT_EQ(quiet.stderr_text, "");
  EXPECT_EQ(quiet.stdout_text, "rpgkit check: 1 scene, no warnings, 1 note (-v shows them)\n");
  const ToolRun verbose = check(dir, {"BLANK"});
  EXPECT_NE(report_line(verbose.stderr_text,
                        dir.file("BLANK.TLK") + ":2: note: ", "speaker line names no one"),
            "")
      << verbose.stderr_text;
  EXPECT_EQ(verbose.stdout_text, "rpgkit check: 1 scene, no warnings, 1 note\n");
}

TEST(RpgkitCheck, EachFaultIsReportedAtItsLine) {
  SKIP_WITHOUT_RPGKIT();
  std::vector<Fault> all = faults();
  for (const Fault& fault : extension_faults()) all.push_back(fault);
  for (const Fault& fault : all) {
    SCOPED_TRACE(fault.what);
    // A new folder for each fault: files left by the one before would hide a missing script or add
    // a GAME.TXT.
    TempDir dir;
    write_scene(dir, "BLANK", fault.scene);
    const ToolRun run = check(dir, {"BLANK"});
    // A note row thus also proves that its scene gives no warning at all. A warning row does not
    // rule out further warnings.
    EXPECT_EQ(run.status, fault.note ? 0 : 1) << run.stderr_text;
    const std::string place = dir.file(fault.file) +
                              (fault.line > 0 ? ":" + std::to_string(fault.line) : "") +
                              (fault.note ? ": note: " : ": warning: ");
    EXPECT_NE(report_line(run.stderr_text, place, fault.message), "")
        << "expected " << place << fault.message << "\ngot:\n"
        << run.stderr_text;
  }
}

TEST(RpgkitCheck, FaultsOfTheEngineTheGameIgnoresAreNotReported) {
  SKIP_WITHOUT_RPGKIT();
  // "#endif" closing a condition that held, long lines before the first header, a 0x1A at the
  // very end, an invisible trigger actor on a solid cell, a name of the speaker table, an exit
  // in the top border (the player touches it from below), a wanderer walled in, and a scene
  // entered by "#map" whose section 0 moves the player before it speaks.
  TempDir dir;
  Scene scene;
  // The first line has 92 bytes and is cut in two, but its second piece is plain text before any
  // header. The 0x1A has nothing after it, unlike the one in the fault table, which hides 11
  // bytes.
  scene.tlk = "' " + std::string(90, 'c') +
              "\n##0\n#if set flag(1)\n#endif\n"
              "[\x88\x61\x90\x61] Hi.\n##1\nHello.\n##2\n#map TWO\n##3\nHi.\n\x1A";
  scene.map = map_bytes([](std::vector<uint8_t>&, std::vector<uint8_t>& attrs) {
    std::fill(attrs.begin(), attrs.begin() + MAP_WIDTH, 1);
    // The same ring around (15, 5) as in the fault table; there the walled-in actor has move mode
    // 0 and is reported, here actor 3 has move mode 1.
    for (int col : {14, 15, 16}) attrs[4 * MAP_WIDTH + col] = attrs[6 * MAP_WIDTH + col] = 1;
    attrs[5 * MAP_WIDTH + 14] = attrs[5 * MAP_WIDTH + 16] = 1;
  });
  // Actor 1 stands on the solid cell (5, 5) with sprite -1; with sprite 0 the same place is a
  // fault.
  scene.dat =
      std::string(DAT_HEADER) + "0 2 2 0 1 0 0\n1 5 5 -1 1 0 1\n2 9 0 -1 1 0 1\n3 15 5 0 1 1 0\n";
  write_scene(dir, "BLANK", scene);
  // TWO has to be on disk, or the "#map TWO" in BLANK would be reported as leading to a missing
  // scene.
  write_scene(dir, "TWO", with_tlk("##0\n#move 3,3\nWelcome.\n##1\nHello.\n"));
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
}

TEST(RpgkitCheck, WarningsOfOneKindPastTenInAFileAreCountedInOneLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string tlk = "##0\n";
  for (int i = 0; i < 25; ++i) tlk += "#if set flag(1)\n";
  write_scene(dir, "BLANK", with_tlk(tlk + "##1\nHello.\n"));
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_EQ(run.status, 1);
  int shown = 0;
  // Stepping one past each hit lets find go on to the next. The summing line must not repeat this
  // text, or the count would be 11.
  for (size_t at = 0;
       (at = run.stderr_text.find("#if without its #endif", at)) != std::string::npos; ++at)
    ++shown;
  EXPECT_EQ(shown, 10) << run.stderr_text;
  // 10 shown and 15 counted make 25; this line stands for the file, so its place has no line
  // number.
  EXPECT_NE(report_line(run.stderr_text, dir.file("BLANK.TLK") + ": warning: ",
                        "15 more warnings like the one above, not shown"),
            "")
      << run.stderr_text;
  EXPECT_NE(report_line(run.stderr_text, "", "rpgkit check: 25 warnings in 1 scene"), "")
      << run.stderr_text;
}

TEST(RpgkitCheck, FollowsMapToOtherScenesOnceEach) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // BLANK leads to TWO, TWO back to BLANK; after the "map " the script in use is TWO's.
  write_scene(dir, "BLANK", with_tlk("##0\n##1\n#map TWO\n#run talk(3)\n#run talk(1)\n"));
  write_scene(dir, "TWO",
              with_tlk("##0\n#map BLANK\n##1\nToo wide a line of text for the panel here.\n##3\n"));
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(report_line(run.stderr_text, dir.file("TWO.TLK") + ":4: warning: ", "text of 43 bytes"),
            "")
      << run.stderr_text;
  EXPECT_EQ(report_line(run.stderr_text, dir.file("BLANK.TLK"), "run talk(3)"), "")
      << run.stderr_text;
  // Two scenes and one warning, although the two lead to each other: a scene met again is not
  // checked again.
  EXPECT_NE(report_line(run.stderr_text, "", "rpgkit check: 1 warning in 2 scenes"), "")
      << run.stderr_text;
}

TEST(RpgkitCheck, RunTalkAfterMapLooksInTheNewScenesScript) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The reverse of the test before: section 5 is in BLANK, where the line stands, and not in TWO,
  // where the game is by then.
  write_scene(dir, "BLANK", with_tlk("##0\n##1\n##5\n#map TWO\n#run talk(5)\n"));
  write_scene(dir, "TWO", {});
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_NE(report_line(run.stderr_text, dir.file("BLANK.TLK") + ":5: warning: ",
                        "run talk(5): TWO.TLK (the scene is TWO by then) has no section 5"),
            "")
      << run.stderr_text;
}

// A move into a scene is a start of the player's walk: a talker that only that place reaches is
// not reported.
TEST(RpgkitCheck, PlacesThatMoveReachesCount) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // A wall down column 10 and along the top from there on cuts off columns 11 to 19. The player
  // starts at (2, 2) on the left; actor 2 stands at (15, 5) on the right.
  const std::string walled = map_bytes([](std::vector<uint8_t>&, std::vector<uint8_t>& attrs) {
    for (int col = 10; col < MAP_WIDTH; ++col) attrs[col] = 1;
    for (int row = 0; row < MAP_HEIGHT; ++row) attrs[row * MAP_WIDTH + 10] = 1;
  });
  write_scene(dir, "BLANK", with_map(walled, "0 2 2 0 1 0 0\n1 4 2 0 1 0 0\n2 15 5 0 1 0 0\n"));
  // Cell (14, 5) is next to actor 2, behind the wall, so the walk from there reaches it. This
  // replaces the script that with_map made and keeps section 2 for actor 2.
  dir.write("BLANK.TLK", "##0\n##1\n#move 14,5\n##2\nHi.\n");
  EXPECT_EQ(check(dir, {"BLANK"}).status, 0);
  // Cell (4, 5) is on the player's own side, so the move adds no new place and actor 2 is out of
  // reach again.
  dir.write("BLANK.TLK", "##0\n##1\n#move 4,5\n##2\nHi.\n");
  const ToolRun run = check(dir, {"BLANK"});
  EXPECT_NE(report_line(run.stderr_text, dir.file("BLANK.DAT") + ":4: warning: ",
                        "actor 2 (talk mode 0) is never touched"),
            "")
      << run.stderr_text;
}

// With --sources the scripts and Tiled maps are built first, and the report names their lines.
TEST(RpgkitCheck, SourcesAreBuiltAndTheirLinesNamed) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  write_game_files(dir);
  std::filesystem::create_directory(dir.file("src"));
  dir.write("src/BLANK.txt",
            "' the opening\n##0\n가나다라마바사아자차카타파하 가나다라마바사아자차\n##1\nHi.\n");
  std::string cells;
  // One value per cell with commas between, 260 in all; the count has to agree with the width and
  // height written in the map below.
  for (int i = 0; i < 20 * 13; ++i) cells += i ? ",1" : "1";
  std::string free_cells;
  for (int i = 0; i < 20 * 13; ++i) free_cells += i ? ",0" : "0";
  auto object = [](int id, int number, int x, int talk) {
    return "  <object id=\"" + std::to_string(id) + "\" name=\"" + std::to_string(number) +
           "\" x=\"" + std::to_string(x) +
           "\" y=\"40\">\n   <properties><property name=\"sprite_base\" type=\"int\" value=\"0\"/>"
           "<property name=\"direction\" type=\"int\" value=\"1\"/><property name=\"move_mode\" "
           "type=\"int\" "
           "value=\"0\"/><property name=\"talk_mode\" type=\"int\" value=\"" +
           std::to_string(talk) + "\"/></properties>\n  </object>\n";
  };
  dir.write("src/BLANK.tmx",
            "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"20\" height=\"13\" "
            "tilewidth=\"16\" "
            "tileheight=\"16\">\n <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" "
            "tileheight=\"16\"/>\n"
            " <tileset firstgid=\"101\" name=\"attr\" tilewidth=\"16\" tileheight=\"16\"/>\n"
            " <layer name=\"ground\" width=\"20\" height=\"13\"><data encoding=\"csv\">" +
                cells +
                "</data></layer>\n"
                " <layer name=\"attr\" width=\"20\" height=\"13\"><data encoding=\"csv\">" +
                free_cells +
                "</data></layer>\n"
                " <objectgroup name=\"actors\">\n" +
                object(1, 0, 40, 0) + object(2, 1, 72, 0) + object(3, 4, 104, 1) +
                " </objectgroup>\n</map>\n");
  const ToolRun run =
      run_rpgkit(dir, {"check", "--data", dir.path(), "--sources", dir.file("src"), "BLANK"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      report_line(run.stderr_text, dir.file("src") + "/BLANK.txt:3: warning: ", "text of 49 bytes"),
      "")
      << run.stderr_text;
  // The third object starts on line 14 of the map.
  EXPECT_NE(report_line(run.stderr_text, dir.file("src") + "/BLANK.tmx:14: warning: ",
                        "actor 4 talks (talk mode 1), but BLANK.TLK has no section 4"),
            "")
      << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find("rpgkit-check-"), std::string::npos) << run.stderr_text;
}

TEST(RpgkitCheck, TheGameFilesSourceIsBuiltInPlaceOfGameTxt) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // This GAME.TXT does not ask for the extended script. If it were read, the #else would be
  // reported as a command of extended games, not as one without #if.
  write_scene(dir, "BLANK", game_with("name = Old\n", "##0\n#else\n##1\nHello.\n"));
  std::filesystem::create_directory(dir.file("src"));
  // Not a script: its name would be refused as Latin text of a talk script.
  dir.write("src/game.txt", std::string("name = F\xC3\xB6rest\nscript = extended\nscirpt = x\n"));
  const ToolRun run =
      run_rpgkit(dir, {"check", "--data", dir.path(), "--sources", dir.file("src"), "BLANK"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(report_line(run.stderr_text,
                        dir.file("src") + "/game.txt:3: warning: ", "unknown key \"scirpt\""),
            "")
      << run.stderr_text;
  // First and last place found are the same, so the word occurs once; that it occurs at all is
  // checked above.
  EXPECT_EQ(run.stderr_text.find("scirpt"), run.stderr_text.rfind("scirpt")) << "said once";
  // The source's "script = extended" holds: the lone #else is checked as an extended line.
  EXPECT_NE(report_line(run.stderr_text,
                        dir.file("BLANK.TLK") + ":2: warning: ", "#else with no #if open"),
            "")
      << run.stderr_text;

  // One the game would refuse is a warning at its line, and the data folder's GAME.TXT is read.
  dir.write("src/game.txt", std::string("name = New\nscript = fancy\n"));
  const ToolRun refused =
      run_rpgkit(dir, {"check", "--data", dir.path(), "--sources", dir.file("src"), "BLANK"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(report_line(refused.stderr_text, dir.file("src") + "/game.txt:2: warning: ",
                        "script \"fancy\": designed or extended"),
            "")
      << refused.stderr_text;
}

TEST(RpgkitCheck, UsageErrorsGiveStatusTwo) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  EXPECT_EQ(run_rpgkit(dir, {"check", "--help"}).status, 0);
  // Status 2 is for a command line that cannot be used, apart from 1 for faults found: here no
  // scene, --data without its folder, an unknown option, a folder that does not exist and a scene
  // name that leaves the folder.
  EXPECT_EQ(run_rpgkit(dir, {"check"}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"check", "--data"}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"check", "--frobnicate", "BLANK"}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"check", "--data", dir.file("absent"), "BLANK"}).status, 2);
  EXPECT_EQ(run_rpgkit(dir, {"check", "--data", dir.path(), "../BLANK"}).status, 2);
}

}  // namespace
