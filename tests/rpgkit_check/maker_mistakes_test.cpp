// The mistakes a maker makes with sources of their own (a re-saved portrait, a hand-written map,
// a slip in a script, a file left out), each caught by the rpgkit command the maker runs, at
// its file and line, with what to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;
namespace fs = std::filesystem;

namespace {

// Makes a small game folder for a mistake, runs rpgkit over it, and checks the exit status and the
// report. An entry of the table writes its sources into a new Game, sets the place the report must
// name and returns the finished run. The test loop then picks the report line for that place with
// line_at and looks for both the complaint and the advice in it. Maps are generated by tmx and
// portraits by write_portrait, so an entry spells out little beyond its mistake. The last test
// turns this round: sources without a mistake must give status 0 and an empty report.
constexpr int TILES_FIRST_GID = 1;
constexpr int TILES_COUNT = 136;
// Follows straight after the tiles: 1 + 136 = 137. The counts are written into the generated map,
// and the message for gid 200 quotes both ranges (1 to 136, 137 to 142), so a change here must be
// carried there too.
constexpr int ATTR_FIRST_GID = 137;  // gid 138 is code 1, solid
constexpr int ATTR_COUNT = 6;

// RPG_TEST_BINARY_DIR has to come from the build as a string literal. The folder may be absent or
// unfilled; the tests look for RPG.PAL in it before they make a Game.
std::string demo_data() { return std::string(RPG_TEST_BINARY_DIR) + "/data"; }

// A Tiled map of tile 1 with a solid border, one row of CSV a line; `ground` changes gids,
// `objects` are the actors' <object> lines.
struct TmxMap {
  // The default 24 x 14 is above the 20 x 13 cells of the screen, so a map of this size does not
  // bring up the "smaller than the screen" report.
  int width = 24;
  int height = 14;
  // May be left empty. It gets the cells row by row, the cell (col, row) at row * width + col, and
  // must leave their number as it is, since the map's stated size is not worked out from it.
  std::function<void(std::vector<int>& ground)> ground;
  std::string objects;
};

// Takes the place in cells and writes it in pixels, 16 to a cell: cell (5, 3) becomes x="80"
// y="48". Number 0 gets sprite base 0, any other number 8.
std::string object_xml(int id, int number, int col, int row, int talk_mode) {
  auto property = [](const char* name, int value) {
    return "    <property name=\"" + std::string(name) + "\" type=\"int\" value=\"" +
           std::to_string(value) + "\"/>\n";
  };
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(16 * col) + "\" y=\"" +
         std::to_string(16 * row) + "\" width=\"16\" height=\"16\">\n   <properties>\n" +
         property("number", number) + property("sprite_base", number == 0 ? 0 : 8) +
         property("direction", 1) + property("move_mode", 0) + property("talk_mode", talk_mode) +
         "   </properties>\n  </object>\n";
}

// Cells (3, 3) and (5, 3) lie inside the solid border even on the 10 x 8 map, so the actors add no
// complaint of their own to the size reports.
const std::string PLAYER_AND_FRIEND = object_xml(1, 0, 3, 3, 2) + object_xml(2, 1, 5, 3, 0);

// Ends a row with a comma and a line break, and the last cell with a line break alone. For width
// 2, the gids 1 2 3 4 give "1,2," and then "3,4". The width must not be 0.
std::string csv(const std::vector<int>& gids, int width) {
  std::string out;
  for (size_t i = 0; i < gids.size(); ++i) {
    out += std::to_string(gids[i]);
    if (i + 1 < gids.size()) out += (i + 1) % size_t(width) == 0 ? ",\n" : ",";
  }
  return out + "\n";
}

std::string tmx(const TmxMap& map) {
  // Ground starts as gid 1 everywhere. In the attr layer gid 0 is Tiled's empty cell, so only the
  // border set below carries an attribute.
  std::vector<int> ground(size_t(map.width * map.height), TILES_FIRST_GID);
  std::vector<int> attr(ground.size(), 0);
  for (int row = 0; row < map.height; ++row) {
    for (int col = 0; col < map.width; ++col) {
      // Marks the outermost ring with gid 138, which is code 138 - 137 = 1, solid. The "move into
      // a wall" entry relies on this for cell (0, 0).
      if (row == 0 || col == 0 || row == map.height - 1 || col == map.width - 1)
        attr[size_t(row * map.width + col)] = ATTR_FIRST_GID + 1;
    }
  }
  // Runs after the fill, so its changes are kept, and before the CSV is written. The test for an
  // empty function is needed because calling one throws std::bad_function_call.
  if (map.ground) map.ground(ground);
  // One string serves the map and both layers, so their stated sizes agree.
  const std::string size =
      "width=\"" + std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) + "\"";
  auto tileset = [](int first, const char* name, int count) {
    return " <tileset firstgid=\"" + std::to_string(first) + "\" name=\"" + name +
           "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"" + std::to_string(count) + "\"/>\n";
  };
  // The CSV goes in with its own line breaks, so a map row is one line of the file. The entry with
  // the stray gid needs that to work out which line the report must name.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map orientation=\"orthogonal\" " + size +
         " tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n" +
         tileset(TILES_FIRST_GID, "tiles", TILES_COUNT) +
         tileset(ATTR_FIRST_GID, "attr", ATTR_COUNT) + " <layer name=\"ground\" " + size +
         ">\n  <data encoding=\"csv\">\n" + csv(ground, map.width) + "</data>\n </layer>\n" +
         " <layer name=\"attr\" " + size + ">\n  <data encoding=\"csv\">\n" + csv(attr, map.width) +
         "</data>\n </layer>\n <objectgroup name=\"actors\">\n" + map.objects +
         " </objectgroup>\n</map>\n";
}

// The line of the first line of text that holds needle, counted from 1.
int line_holding(const std::string& text, const std::string& needle) {
  // Only the first match counts. The line is one more than the number of line breaks before it:
  // with two breaks ahead of the match the answer is 3, and text without the needle gives -1.
  const size_t at = text.find(needle);
  return at == std::string::npos ? -1
                                 : 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// The maker's two folders: data/, the demo's data files to start from, and src/, the sources.
struct Game {
  TempDir dir;
  Game() {
    // Both folders must exist before the copying and before any source is written, as copy_file
    // does not make missing folders.
    fs::create_directory(dir.file("data"));
    fs::create_directory(dir.file("src"));
    // The iterator throws when the demo folder does not exist, which is why the tests check for
    // the demo data before they make a Game.
    for (const fs::directory_entry& entry : fs::directory_iterator(demo_data())) {
      const std::string ext = entry.path().extension().string();
      // The extension includes its dot and is compared with case. Maps, actor data and scripts are
      // not copied, so a scene's own files have to come from the sources; the entry about the
      // missing BIG10.TLK depends on that.
      if (ext == ".PAL" || ext == ".FNT" || ext == ".SPR" || ext == ".FCE")
        fs::copy_file(entry.path(), dir.file("data/" + entry.path().filename().string()));
    }
  }
  std::string data(const std::string& name) const { return dir.file("data/" + name); }
  std::string src(const std::string& name) const { return dir.file("src/" + name); }
  void write_src(const std::string& name, const std::string& text) const {
    dir.write("src/" + name, text);
  }
  // The first 768 bytes are 256 colours of 3 bytes each, colour n at bytes 3n to 3n + 2. The file
  // must be at least that long, since the end of the range is not checked.
  std::vector<uint8_t> palette() const {
    const std::string bytes = read_file(data("RPG.PAL"));
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 768);
  }
  // Checks from the scene BLANK, so an entry that uses this must supply BLANK's sources. A scene
  // named by a #map command in its script is looked at as well.
  ToolRun check() const {
    return run_rpgkit(dir,
                      {"check", "--data", dir.file("data"), "--sources", dir.file("src"), "BLANK"});
  }
};

const std::string CLEAN_SCRIPT = "##0\n##1\nHello.\n";

// A portrait whose pixels use indices 1 to 4 under another palette than the game's.
void write_portrait(const Game& game, const std::vector<uint8_t>& palette) {
  std::vector<uint8_t> pixels(48 * 90);
  // Cycles through 1, 2, 3, 4, so a change to any of these four colours touches pixels that are
  // really drawn.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(1 + i % 4);
  // The file name is fixed. An entry that wants the portrait elsewhere has to move it after this
  // call.
  write_png_fixture(game.dir, "src/W5.png", 48, 90, pixels, palette);
}

struct Mistake {
  // Labels the failures of this entry through SCOPED_TRACE, as one test runs the whole table.
  const char* what;
  // Writes the sources, runs the command; returns the run and the place the report must name
  // ("FILE" or "FILE:LINE").
  std::function<ToolRun(const Game&, std::string& place)> make;
  int status;           // 0 or 1: a warning; 1 also for a refusal
  std::string message;  // what is wrong, then what to do
  std::string to_do;
};

// The entries share nothing and capture nothing, so they can be added or reordered freely. Status
// follows the command: a build that only warns ends with 0, a refused build with 1, and check ends
// with 1 for a warning too. Hence the same reordered portrait expects 0 from fce build and 1 from
// check.
std::vector<Mistake> mistakes() {
  return {
      {"portrait re-saved with its colours in another order",
       [](const Game& game, std::string& place) {
         std::vector<uint8_t> reordered = game.palette();
         // Swaps colour 1 (bytes 3 to 5) with colour 3 (bytes 9 to 11). The portrait uses indices
         // 1 to 4, so the first colour in use that differs is 1, the one the message names.
         std::swap_ranges(reordered.begin() + 3, reordered.begin() + 6, reordered.begin() + 9);
         write_portrait(game, reordered);
         place = game.src("W5.png");
         return run_rpgkit(game.dir,
                           {"fce", "build", game.src("W5.png"), "-o", game.data("W5.FCE")});
       },
       0, "colour 1 is (", "map it back onto "},
      {"portrait re-saved as greyscale, indexed",
       [](const Game& game, std::string& place) {
         std::vector<uint8_t> grey;
         // Adds each level three times, making colour i the grey (i, i, i). Colour 1 is therefore
         // (1, 1, 1), as the expected message quotes it.
         for (int i = 0; i < 256; ++i) grey.insert(grey.end(), 3, uint8_t(i));
         write_portrait(game, grey);
         place = game.src("W5.png");
         return run_rpgkit(game.dir,
                           {"fce", "build", game.src("W5.png"), "-o", game.data("W5.FCE")});
       },
       0, "colour 1 is (1, 1, 1), but ", "or make "},
      {"portrait re-saved as greyscale",
       [](const Game& game, std::string& place) {
         // There is no palette here to compare with the game's, so the tool refuses the file, with
         // status 1, where the indexed greyscale above only draws a warning.
         game.dir.write("src/W5.png", grey_png_bytes(48, 90));
         place = game.src("W5.png");
         return run_rpgkit(game.dir,
                           {"fce", "build", game.src("W5.png"), "-o", game.data("W5.FCE")});
       },
       1, "not an indexed (palette) PNG but greyscale", "save it as an indexed PNG"},
      {"portrait re-saved as truecolour",
       [](const Game& game, std::string& place) {
         game.dir.write("src/W5.png", rgb_png_bytes(48, 90));
         place = game.src("W5.png");
         return run_rpgkit(game.dir,
                           {"fce", "build", game.src("W5.png"), "-o", game.data("W5.FCE")});
       },
       1, "not an indexed (palette) PNG but truecolour", "with the game's palette"},
      {"portrait with its colours in another order, checked among the sources",
       [](const Game& game, std::string& place) {
         std::vector<uint8_t> reordered = game.palette();
         std::swap_ranges(reordered.begin() + 3, reordered.begin() + 6, reordered.begin() + 9);
         fs::create_directories(game.src("portraits"));
         write_portrait(game, reordered);
         // The portrait is written to the top of src/ first, so it is moved, not copied: the
         // report must name the file in the subfolder. The folder has to be made beforehand, as
         // rename does not create it.
         fs::rename(game.src("W5.png"), game.src("portraits/W5.png"));
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", "##0\n##1\n[가나] Hello.\n");
         place = game.src("portraits/W5.png");
         return game.check();
       },
       1, "colour 1 is (", "map it back onto "},
      {"sprite sheet with its colours in another order",
       [](const Game& game, std::string& place) {
         std::vector<uint8_t> reordered = game.palette();
         std::swap_ranges(reordered.begin() + 3, reordered.begin() + 6, reordered.begin() + 9);
         // Every pixel has index 3. Colours 1 and 3 are both swapped, but only 3 is in use, so the
         // message starts at colour 3 and not at 1 as for the portrait.
         write_png_fixture(game.dir, "src/sprites.png", 16, 24, std::vector<uint8_t>(16 * 24, 3),
                           reordered);
         place = game.src("sprites.png");
         return run_rpgkit(game.dir, {"spr", "build", game.src("sprites.png"), "--cell", "16x24",
                                      "-o", game.data("SPRITE.SPR")});
       },
       0, "colour 3 is (", "rpgkit pal export"},
      {"move beyond the map",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         // The #move is the fourth line, hence ":4". Cells count from 0, so a 24 x 14 map ends at
         // (23, 13), the limit the advice gives.
         game.write_src("BLANK.txt", "##0\n##1\nHello.\n#move 40,40\n");
         place = game.src("BLANK.txt") + ":4";
         return game.check();
       },
       1, "#move 40,40 puts the player outside the 24 x 14 map of BLANK, where it is not drawn",
       "give a cell from (0, 0) to (23, 13)"},
      {"move into a wall",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         // Cell (0, 0) is inside the map but on the border that tmx makes solid, so this reaches
         // the wall report and not the one for leaving the map.
         game.write_src("BLANK.txt", "##0\n##1\nHello.\n#move 0,0\n");
         place = game.src("BLANK.txt") + ":4";
         return game.check();
       },
       1, "#move 0,0 puts the player on a solid cell (attribute 1) of BLANK", "give a free cell"},
      {"map smaller than the screen",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({10, 8, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", CLEAN_SCRIPT);
         place = game.src("BLANK.tmx");
         return game.check();
       },
       1, "map of 10 x 8 cells, smaller than the screen (20 x 13 cells)",
       "make it at least 20 x 13"},
      {"map smaller than the screen, built",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({10, 8, nullptr, PLAYER_AND_FRIEND}));
         place = game.src("BLANK.tmx");
         // The same small map as in the entry above, but converted alone: no script is needed, and
         // the warning leaves the status at 0.
         return run_rpgkit(game.dir, {"map", "build", game.src("BLANK.tmx"), "-o",
                                      game.data("BLANK.MAP"), "--dat", game.data("BLANK.DAT")});
       },
       0, "smaller than the screen", "make it at least 20 x 13"},
      {"flag command without its blank",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.txt", "##0\n#setflag(3)\n##1\nHello.\n");
         place = game.src("BLANK.txt") + ":2";
         return run_rpgkit(game.dir,
                           {"tlk", "build", game.src("BLANK.txt"), "-o", game.data("BLANK.TLK")});
       },
       0, "\"#setflag(3)\" matches no command: ignored", "did you mean \"#set flag(\"?"},
      {"letters of a command swapped",
       [](const Game& game, std::string& place) {
         // The advice is expected with the blank after "#map", since the blank belongs to the
         // command's spelling, as it does in "#set flag(".
         game.write_src("BLANK.txt", "##0\n##1\n#mpa LIGHT\n");
         place = game.src("BLANK.txt") + ":3";
         return run_rpgkit(game.dir,
                           {"tlk", "build", game.src("BLANK.txt"), "-o", game.data("BLANK.TLK")});
       },
       0, "\"#mpa LIGHT\" matches no command: ignored", "did you mean \"#map \"?"},
      {"endif misspelt",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.txt", "##0\n#if set flag(1)\nHi.\n#endfi\n##1\nHello.\n");
         place = game.src("BLANK.txt") + ":4";
         return run_rpgkit(game.dir,
                           {"tlk", "build", game.src("BLANK.txt"), "-o", game.data("BLANK.TLK")});
       },
       0, "\"#endfi\" matches no command: ignored", "did you mean \"#endif\"?"},
      {"endif misspelt, checked",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", "##0\n##1\nHello.\n#endfi\n");
         place = game.src("BLANK.txt") + ":4";
         return game.check();
       },
       1, "\"#endfi\" matches no command: ignored", "did you mean \"#endif\"?"},
      {"portrait a speaker needs left out",
       [](const Game& game, std::string& place) {
         // The constructor copied this portrait from the demo, so it has to be taken away again to
         // be missed.
         fs::remove(game.data("M6.FCE"));
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", "##0\n##1\n[바사아] Hello.\n");
         place = game.data("M6.FCE");
         return game.check();
       },
       1, "missing; speaker lines name its speaker (first at ",
       "/src/BLANK.txt:3), and no portrait is drawn; make it with rpgkit fce build"},
      {"sprite bank left out",
       [](const Game& game, std::string& place) {
         fs::remove(game.data("SPRITE.SPR"));
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", CLEAN_SCRIPT);
         place = game.data("SPRITE.SPR");
         return game.check();
       },
       1, "missing; the game does not start without it", "; make it with rpgkit spr build"},
      {"script of a scene left out",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         // BIG10 gets a map but no script, so the script is what the report has to miss. The #map
         // line in BLANK's script is what leads check to this scene.
         game.write_src("BIG10.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", "##0\n##1\n#map BIG10\n");
         place = game.data("BIG10.TLK");
         return game.check();
       },
       1, "missing: the scene's script reads as empty, so nothing is ever said in BIG10",
       "; make it with rpgkit tlk build (reached by \"#map BIG10\" at "},
      {"script the tool refuses, in a subfolder of the sources",
       [](const Game& game, std::string& place) {
         fs::create_directories(game.src("scripts"));
         fs::create_directories(game.src("maps"));
         game.write_src("maps/BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         // The escapes are the UTF-8 bytes of the curly quotes U+201C and U+201D. A hex escape
         // runs on over any hex digits after it; here "H" and the backslash end them. A letter
         // from A to F in that position would be swallowed.
         game.write_src("scripts/BLANK.txt", "##0\n##1\n\xE2\x80\x9CHello.\xE2\x80\x9D\n");
         place = game.src("scripts/BLANK.txt") + ":3";
         return game.check();
       },
       1, "cannot be built: column 1: character U+201C", "write \"\"\" instead"},
      {"tile sheet that is not a whole number of cells, among the sources",
       [](const Game& game, std::string& place) {
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", CLEAN_SCRIPT);
         // The width is at fault: 20 is one cell of 16 and 4 pixels over, while the height of 16
         // is exactly one cell.
         write_png_fixture(game.dir, "src/tiles.png", 20, 16, std::vector<uint8_t>(20 * 16, 1));
         place = game.src("tiles.png");
         return game.check();
       },
       1, "20x16 is not a whole number of 16x16 cells", ""},
      {"two sources of one scene's script",
       [](const Game& game, std::string& place) {
         fs::create_directories(game.src("old"));
         game.write_src("BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
         game.write_src("BLANK.txt", CLEAN_SCRIPT);
         game.write_src("old/BLANK.txt", CLEAN_SCRIPT);
         place = game.src("old/BLANK.txt");
         // The folders are walked in no set order: either file may be the second.
         ToolRun run = game.check();
         // Settles on the file the report really names. If neither is named, place becomes the top
         // one and the test loop fails with the whole report shown.
         if (run.stderr_text.find(place + ": warning") == std::string::npos)
           place = game.src("BLANK.txt");
         return run;
       },
       1, "a second source of BLANK.TLK besides ", "keep one of them in the sources"},
      {"tile beyond every tileset",
       [](const Game& game, std::string& place) {
         // Index 5 * 24 + 7 = 127 is column 7 of row 5, the "cell (7, 5)" of the message. Gid 200
         // lies past 142, the last gid of the attr tileset.
         TmxMap map{24, 14, [](std::vector<int>& ground) { ground[5 * 24 + 7] = 200; },
                    PLAYER_AND_FRIEND};
         const std::string text = tmx(map);
         game.write_src("BLANK.tmx", text);
         // Searches the very text that was written. The commas on both sides keep the search to a
         // CSV cell, and hold because column 7 is neither the first nor the last of its row.
         place = game.src("BLANK.tmx") + ":" + std::to_string(line_holding(text, ",200,"));
         return run_rpgkit(game.dir, {"map", "build", game.src("BLANK.tmx"), "-o",
                                      game.data("BLANK.MAP"), "--dat", game.data("BLANK.DAT")});
       },
       1,
       "layer \"ground\" cell (7, 5): gid 200 belongs to no tileset (\"tiles\" holds gids 1 to "
       "136, \"attr\" holds gids 137 to 142)",
       "draw the cell with a tile of the layer's tileset"},
  };
}

// The line of the report that names the place, or "".
std::string line_at(const std::string& report, const std::string& place) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    // The colon and blank on both sides make the place match whole: "BLANK.tmx" does not match a
    // line that reports "BLANK.tmx:9", so an entry must state the line number exactly when the
    // report has one.
    const size_t at = line.find(": " + place + ": ");
    // rfind with position 0 tests the start of the line only, so a line not written under the
    // tool's name is passed over. The first match wins, even if a later line names the same place.
    if (at != std::string::npos && line.rfind("rpgkit ", 0) == 0) return line;
  }
  return "";
}

TEST(MakerMistakes, EachIsCaughtAtItsPlaceWithWhatToDo) {
  SKIP_WITHOUT_RPGKIT();
  if (!fs::exists(demo_data() + "/RPG.PAL")) GTEST_SKIP() << "the demo data is not built";
  for (const Mistake& mistake : mistakes()) {
    SCOPED_TRACE(mistake.what);
    // A new Game for each entry, so files removed or written by one do not reach the next.
    Game game;
    std::string place;
    // place is filled in during this call and must not be read before it.
    const ToolRun run = mistake.make(game, place);
    // EXPECT and not ASSERT, so that one failing entry does not stop the rest of the table. When
    // no line is found, the two searches below fail as well.
    EXPECT_EQ(run.status, mistake.status) << run.stderr_text;
    const std::string line = line_at(run.stderr_text, place);
    EXPECT_NE(line, "") << "nothing at " << place << " in:\n" << run.stderr_text;
    EXPECT_NE(line.find(mistake.message), std::string::npos) << line;
    EXPECT_NE(line.find(mistake.to_do), std::string::npos) << line;
    // Nothing is named in the scratch folder that check builds the sources in.
    EXPECT_EQ(run.stderr_text.find("rpgkit-check-"), std::string::npos) << run.stderr_text;
  }
}

// Text files of the maker's folder that no checked scene reaches are no scene's sources, even
// when the tool would refuse them as scripts.
TEST(MakerMistakes, FilesNoSceneReachesAreLeftAlone) {
  SKIP_WITHOUT_RPGKIT();
  if (!fs::exists(demo_data() + "/RPG.PAL")) GTEST_SKIP() << "the demo data is not built";
  Game game;
  fs::create_directories(game.src("maps"));
  game.write_src("maps/BLANK.tmx", tmx({24, 14, nullptr, PLAYER_AND_FRIEND}));
  game.write_src("BLANK.txt", CLEAN_SCRIPT);
  // The curly quotes are what gets a script refused in the table above; the tab and the line of 90
  // dashes are further oddities. No #map names a scene "notes", so none of it may be reported.
  game.write_src("notes.txt",
                 "to do:\tdraw the \xE2\x80\x9Cwell\xE2\x80\x9D\n" + std::string(90, '-') + "\n");
  const ToolRun run = game.check();
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  // Stricter than the status: a bare remark about notes.txt, or about the map and script lying in
  // different folders, would fail here.
  EXPECT_EQ(run.stderr_text, "");
}

}  // namespace
