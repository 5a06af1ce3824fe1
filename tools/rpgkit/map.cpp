// rpgkit map: a scene's tile map (.MAP) and actor file (.DAT) from a Tiled map, and back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "cli.h"
#include "command.h"
#include "scene_files.h"
#include "source_builds.h"
#include "tiled_map.h"
#include "tiled_writer.h"
#include "tool_files.h"

namespace {

// layer_values returns one byte for each cell, which makes 255 the highest number it can hold.
constexpr long TILE_NUMBER_MAX = 255;
constexpr long ACTOR_NUMBER_MAX = 199;
constexpr long ACTOR_CELL_LIMIT = 2047;  // cell * 16 + 15 stays a 16-bit pixel coordinate
constexpr int GAME_TILE_SIZE = 16;
// An actor takes 8 images in a row from its base, so the highest base is 200 - 8 = 192, covering
// images 192 to 199.
constexpr long SPRITE_BANK_IMAGES = 200;
constexpr long IMAGES_PER_ACTOR = 8;
const char* const ATTR_LAYER = "attr";
const char* const ACTORS_LAYER = "actors";

// Which tileset a gid belongs to: the one with the largest firstgid not above it, unless its
// known count of tiles ends before the gid.
const TiledTileset* tileset_of(const TiledMap& map, uint32_t gid) {
  // The flip bits must be gone from gid before the call. With firstgids 1 and 101, gid 150 fits
  // both and the second wins; if that one holds 40 tiles, 150 - 101 = 49 lies past its end and the
  // result is null.
  const TiledTileset* found = nullptr;
  for (const TiledTileset& t : map.tilesets) {
    if (t.firstgid <= gid && (!found || t.firstgid > found->firstgid)) found = &t;
  }
  // A count of 0 means unknown, and then the tileset has no upper end.
  if (found && found->tile_count > 0 && gid - found->firstgid >= uint32_t(found->tile_count))
    return nullptr;
  return found;
}

// The gids each tileset holds, for a gid that is in none of them.
std::string tileset_ranges(const TiledMap& map) {
  // A tileset with firstgid 1 and 40 tiles is listed as holding gids 1 to 40; one of unknown count
  // gets only its start.
  std::string ranges;
  for (const TiledTileset& t : map.tilesets) {
    ranges += (ranges.empty() ? "" : ", ") + ("\"" + t.name + "\" ") +
              (t.tile_count > 0 ? "holds gids " + std::to_string(t.firstgid) + " to " +
                                      std::to_string(t.firstgid + uint32_t(t.tile_count) - 1)
                                : "starts at gid " + std::to_string(t.firstgid));
  }
  return ranges.empty() ? "the map has no tileset" : ranges;
}

// The layer's values: for each cell gid - firstgid + offset, or 0 where the cell is empty.
std::vector<uint8_t> layer_values(const TiledMap& map, const TiledTileLayer& layer, uint32_t offset,
                                  long max, const char* value_name, const std::string& file) {
  std::vector<uint8_t> values(layer.gids.size(), 0);
  const TiledTileset* used = nullptr;
  for (size_t i = 0; i < layer.gids.size(); ++i) {
    const uint32_t gid = layer.gids[i];
    if (gid == 0) continue;
    // Cells run row by row: with a width of 10, index 23 is cell (3, 2).
    const std::string cell = "layer \"" + layer.name + "\" cell (" +
                             std::to_string(i % size_t(map.width)) + ", " +
                             std::to_string(i / size_t(map.width)) + "): ";
    const int line = layer.line_of_cell(i);
    // Tested before the tileset lookup, because the flip bits sit at the top of the gid and would
    // make it look like a huge tile number.
    if (gid & TILED_FLIP_BITS)
      fail_at(file, line, cell + "flipped or rotated tile (the game draws tiles as they are)");
    const TiledTileset* tileset = tileset_of(map, gid);
    if (!tileset)
      fail_at(file, line,
              cell + "gid " + std::to_string(gid) + " belongs to no tileset (" +
                  tileset_ranges(map) + "); draw the cell with a tile of the layer's tileset");
    // Values count from the tileset's own firstgid, so tiles of two tilesets in one layer could
    // end up with the same number.
    if (used && used != tileset)
      fail_at(file, line,
              cell + "gid " + std::to_string(gid) + " is a tile of tileset \"" + tileset->name +
                  "\", but the layer already uses \"" + used->name +
                  "\"; a layer's numbers must come from one tileset");
    used = tileset;
    // The tile layer passes offset 1: its tileset's first tile becomes 1 and 0 stays free for
    // empty cells. The attr layer passes 0: with firstgid 257, gid 258 becomes attribute 1, and
    // gid 257 gives 0, the same as an empty cell.
    const long value = long(gid - tileset->firstgid + offset);
    if (value > max)
      fail_at(
          file, line,
          cell + value_name + " " + std::to_string(value) + " is not 0 to " + std::to_string(max));
    values[i] = uint8_t(value);
  }
  return values;
}

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The game's cells are 16 x 16 pixels: a map of other tiles would place every actor wrongly.
void check_map_tile_size(const TiledMap& map, const std::string& file) {
  if (map.tile_width != GAME_TILE_SIZE || map.tile_height != GAME_TILE_SIZE)
    fail(file, "tiles of " + size_text(map.tile_width, map.tile_height) +
                   ": the game's tiles are 16x16; set Tile Width and Tile Height to 16 (Map > Map "
                   "Properties)");
}

// An external tileset's tile size and count, read from its own file; left unknown (0) when it
// cannot be read.
void read_external_tilesets(TiledMap& map, const std::string& map_file) {
  for (TiledTileset& tileset : map.tilesets) {
    // Skips tilesets whose tile size the map already gives and those that name no file of their
    // own.
    if (tileset.tile_width > 0 || tileset.source.empty()) continue;
    // The source path is relative to the map's folder, not to the working directory.
    const std::string path =
        (std::filesystem::path(map_file).parent_path() / tileset.source).string();
    // Read into locals, so a failed read leaves the tileset's fields unknown rather than half
    // filled.
    int width = 0, height = 0, count = 0;
    const bool read = extension_of(path) == ".tsx" ? read_tsx_tile_size(path, width, height, count)
                                                   : read_tsj_tile_size(path, width, height, count);
    if (!read) continue;
    tileset.tile_width = width;
    tileset.tile_height = height;
    // A count the map already gave is kept. A newly learnt one lets tileset_of refuse gids past
    // the tileset's end.
    if (tileset.tile_count == 0) tileset.tile_count = count;
  }
}

// Every tileset that a tile layer draws from must hold 16 x 16 tiles.
void check_tileset_tile_sizes(const TiledMap& map, const std::string& file) {
  // Pointers into map.tilesets, so the map must not change meanwhile. The set makes a tileset used
  // by many cells, or by both layers, give at most one warning.
  std::set<const TiledTileset*> used;
  for (const TiledTileLayer& layer : map.tile_layers) {
    for (uint32_t gid : layer.gids) {
      // Flipped cells count under their plain gid here; layer_values refuses them later and names
      // the cell. A gid in no tileset enters the set as null.
      if (gid != 0) used.insert(tileset_of(map, gid & ~TILED_FLIP_BITS));
    }
  }
  for (const TiledTileset* tileset : used) {
    if (!tileset) continue;  // the layer's own check names the cell
    const int width = tileset->tile_width, height = tileset->tile_height;
    // An unreadable external tileset only earns a warning, so a map can still be built without it.
    if (width <= 0) {
      warn(file, tileset->line,
           "tileset \"" + tileset->name + "\": cannot read its tile size, so it is not checked");
    } else if (width != GAME_TILE_SIZE || height != GAME_TILE_SIZE) {
      fail_at(file, tileset->line,
              "tileset \"" + tileset->name + "\" has tiles of " + size_text(width, height) +
                  ": the game's tiles are 16x16; cut its image into 16x16 tiles");
    }
  }
}

// Expects the tile sizes to have been checked, which checked_scene_map does first.
SceneMap scene_map(const TiledMap& tiled, const std::string& file) {
  const TiledTileLayer* tiles = nullptr;
  const TiledTileLayer* attrs = nullptr;
  for (const TiledTileLayer& layer : tiled.tile_layers) {
    // The reference picks which of the two pointers this layer fills. A layer with any name but
    // "attr" counts as the tile layer, so a further decoration layer meets a filled slot and is
    // refused instead of being dropped silently.
    const TiledTileLayer*& slot = layer.name == ATTR_LAYER ? attrs : tiles;
    if (slot)
      fail_at(file, layer.line,
              "second tile layer \"" + layer.name + "\" (after \"" + slot->name +
                  "\"); a map has one tile layer and one named \"attr\"");
    slot = &layer;
  }
  if (!tiles) fail(file, "no tile layer (besides \"attr\")");
  if (!attrs)
    fail(file,
         "no tile layer named \"attr\": without it every cell is free to walk, the border and "
         "water too; add "
         "one drawn with the attribute tiles (1 blocks, empty cells are 0)");
  SceneMap map;
  map.width = tiled.width;
  map.height = tiled.height;
  map.tiles = layer_values(tiled, *tiles, 1, TILE_NUMBER_MAX, "tile number", file);
  map.attrs = layer_values(tiled, *attrs, 0, ATTR_CODE_MAX, "attribute", file);
  return map;
}

// An actor's properties: each must be given, since a default would place a character silently.
const char* const ACTOR_PROPERTIES[] = {"number", "sprite_base", "direction", "move_mode",
                                        "talk_mode"};
// The names of ACTOR_PROPERTIES again, spelled out for messages. A new property belongs in both,
// and in actor_record, which reads the values.
const char* const ACTOR_PROPERTY_LIST = "number, sprite_base, direction, move_mode, talk_mode";

// The first property of that name decides. A missing one and one out of range both end in fail_at,
// which does not return, so a caller gets a value from low to high.
long int_property(const TiledObject& object, const std::string& name, long low, long high,
                  const std::string& where, const std::string& file) {
  for (const TiledProperty& p : object.properties) {
    if (p.name != name) continue;
    long value = 0;
    if (!parse_int(p.value, low, high, value))
      fail_at(file, object.line,
              where + "property \"" + name + "\" = \"" + p.value +
                  "\" is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
    return value;
  }
  fail_at(
      file, object.line,
      where + "needs an int property \"" + name + "\" (an actor has " + ACTOR_PROPERTY_LIST + ")");
}

void check_property_names(const TiledObject& object, const std::string& where,
                          const std::string& file) {
  for (const TiledProperty& p : object.properties) {
    if (std::none_of(std::begin(ACTOR_PROPERTIES), std::end(ACTOR_PROPERTIES),
                     [&](const char* n) { return p.name == n; }))
      fail_at(
          file, object.line,
          where + "unknown property \"" + p.name + "\" (an actor has " + ACTOR_PROPERTY_LIST + ")");
  }
}

ActorRecord actor_record(const TiledMap& map, const TiledObject& object, const std::string& file) {
  const std::string where = "object " + std::to_string(object.id) + " \"" + object.name + "\": ";
  // Runs before any value is read, so a misspelt name is reported as unknown and not as a missing
  // property.
  check_property_names(object, where, file);
  // A number property takes precedence over the name: if it is present but invalid the build fails
  // without trying the name. Lacking it, an object named "12" is actor 12.
  const bool has_number = std::any_of(object.properties.begin(), object.properties.end(),
                                      [](const TiledProperty& p) { return p.name == "number"; });
  long number = 0;
  if (has_number) {
    number = int_property(object, "number", 0, ACTOR_NUMBER_MAX, where, file);
  } else if (!parse_int(object.name, 0, ACTOR_NUMBER_MAX, number)) {
    fail_at(file, object.line,
            where + "needs an int property \"number\" (0 to 199) or a name that is the number");
  }
  // A tile object's y is its bottom edge; every other object's is its top.
  const double centre_x = object.x + object.width / 2;
  // A 16 x 16 tile object at y 48 has its centre at 40, which is row 2; a rectangle of the same
  // size at y 48 has it at 56, which is row 3.
  const double centre_y =
      object.is_tile ? object.y - object.height / 2 : object.y + object.height / 2;
  // floor, not truncation: a centre just left of the map gives -1 and is refused, where truncation
  // would move it into column 0.
  const double cell_x = std::floor(centre_x / map.tile_width);
  const double cell_y = std::floor(centre_y / map.tile_height);
  // Tested before the conversion: a huge or NaN coordinate has no long to become.
  if (!(cell_x >= 0 && cell_x < map.width && cell_y >= 0 && cell_y < map.height)) {
    // A huge coordinate can print as hundreds of digits; snprintf cuts it to the buffer.
    char cell[64];
    std::snprintf(cell, sizeof cell, "cell (%.0f, %.0f)", cell_x, cell_y);
    fail_at(file, object.line,
            where + "its centre is in " + cell + ", outside the " +
                size_text(map.width, map.height) + " map; move it onto the map");
  }
  // Cell 2047 ends at pixel 2047 * 16 + 15 = 32767, the largest signed 16-bit value; cell 2048
  // would start one past it.
  if (cell_x > ACTOR_CELL_LIMIT || cell_y > ACTOR_CELL_LIMIT)
    fail_at(file, object.line,
            where + "cells beyond " + std::to_string(ACTOR_CELL_LIMIT) +
                " are too far out for the game's 16-bit positions");
  const long col = long(cell_x);
  const long row = long(cell_y);
  // The values fill ActorRecord by position, so their order must match its fields. Braced values
  // are evaluated left to right, so of several bad properties the first in this list is reported.
  return {
      number,
      col,
      row,
      int_property(object, "sprite_base", -1, SPRITE_BANK_IMAGES - IMAGES_PER_ACTOR, where, file),
      int_property(object, "direction", 0, 3, where, file),
      int_property(object, "move_mode", -32768, 32767, where, file),
      int_property(object, "talk_mode", -32768, 32767, where, file)};
}

// Gives one record for each object, in file order, and joins several "actors" layers. build_scene
// relies on that order for its line numbers.
std::vector<ActorRecord> actor_records(const TiledMap& map, const std::string& file, bool wanted) {
  std::vector<ActorRecord> actors;
  bool found = false;
  for (const TiledObjectLayer& layer : map.object_layers) {
    if (layer.name != ACTORS_LAYER) continue;
    found = true;
    // Without an actor file to write, the objects are not read at all, so a faulty actor does not
    // stop a build of the map alone. One warning is enough, hence the break.
    if (!wanted) {
      warn(file, layer.line, "the \"actors\" layer is not used without --dat");
      break;
    }
    for (const TiledObject& object : layer.objects)
      actors.push_back(actor_record(map, object, file));
  }
  if (wanted && !found)
    warn(file, 0, "no object layer named \"actors\": the actor file lists no actors");
  return actors;
}

// The extension alone chooses the reader. External tilesets are completed here, so build and
// build_scene both check sizes with the same knowledge.
TiledMap read_tiled(const std::string& path) {
  const std::string ext = extension_of(path);
  TiledMap map;
  if (ext == ".tmx")
    map = read_tmx(path);
  else if (ext == ".tmj" || ext == ".json")
    map = read_tmj(path);
  else
    usage_fail("the source must be a .tmx or .tmj file: " + path);
  read_external_tilesets(map, path);
  return map;
}

// The scene's map, once the tile sizes are the game's.
SceneMap checked_scene_map(const TiledMap& tiled, const std::string& file) {
  // Sizes come before cell values: a map on the wrong grid is refused as a whole, ahead of any
  // complaint about a single cell.
  check_map_tile_size(tiled, file);
  check_tileset_tile_sizes(tiled, file);
  return scene_map(tiled, file);
}

void build(const ParsedArgs& args) {
  const TiledMap tiled = read_tiled(args.input);
  const SceneMap map = checked_scene_map(tiled, args.input);
  const std::string small = small_map_fault(map.width, map.height);
  if (!small.empty()) warn(args.input, 0, small);
  // Converted before the first write, so a fault in an actor leaves neither output file written by
  // this run. A map that is too small only warns.
  const std::vector<ActorRecord> actors = actor_records(tiled, args.input, args.has("--dat"));
  write_bytes(args.output, encode_map(map));
  if (args.has("--dat")) write_text(args.value("--dat"), encode_actors(actors));
}

void export_map(const ParsedArgs& args) {
  if (extension_of(args.output) != ".tmx")
    usage_fail("the output must be a .tmx file: " + args.output);
  const SceneMap map = decode_map(read_bytes(args.input), args.input);
  // The file can hold any byte as an attribute, but build accepts only codes up to ATTR_CODE_MAX.
  // Refusing others here avoids exporting a map that could not be built again.
  for (size_t i = 0; i < map.attrs.size(); ++i) {
    if (map.attrs[i] > ATTR_CODE_MAX)
      fail(args.input, "cell (" + std::to_string(i % size_t(map.width)) + ", " +
                           std::to_string(i / size_t(map.width)) + "): attribute " +
                           std::to_string(map.attrs[i]) + " is not 0 to 5");
  }
  // Stays empty without --dat, so the exported map then carries no actors.
  std::vector<ActorRecord> actors;
  if (args.has("--dat")) {
    const std::vector<uint8_t> dat = read_bytes(args.value("--dat"));
    actors = decode_actors(std::string(dat.begin(), dat.end()));
  }
  write_tmx(args.output, map, actors, args.value("--tileset"));
}

// Export writes two files; this derives the second path from the .tmx path, with the same
// attr_image_path rule kept in one place.
std::string exported_attr_image(const ParsedArgs& args) { return attr_image_path(args.output); }

int run(int argc, char** argv) {
  return run_actions(
      "map",
      "Tiled maps: one tile layer gives the tile numbers (gid - firstgid + 1, empty = 0), a tile\n"
      "layer named \"attr\" the attribute codes 0..5 (gid - firstgid), and an object layer named\n"
      "\"actors\" the actor file: each object has the int properties number (or a numeric name),\n"
      "sprite_base (-1 = not drawn, else 0 to 192), direction (0 to 3), move_mode and talk_mode,\n"
      "all of them given and no others, and stands in the cell holding its centre, on the map\n"
      "(a tile object's y is its bottom edge).\n"
      "Maps are orthogonal and finite, of 16x16 tiles from tilesets of 16x16 tiles, with one tile\n"
      "layer besides \"attr\"; layer data: CSV, XML, base64, base64+zlib, base64+gzip; no flipped\n"
      "or rotated tiles.\n"
      "Export writes OUT_attr.png beside OUT.tmx for the attr layer's tileset.",
      {{"build",
        "map build IN.tmx|IN.tmj -o OUT.MAP [--dat OUT.DAT]",
        {"--dat"},
        build,
        {},
        {"--dat"}},
       {"export",
        "map export IN.MAP [--dat IN.DAT] [--tileset TILES.png] -o OUT.tmx",
        {"--dat", "--tileset"},
        export_map,
        {"--dat", "--tileset"},
        {},
        exported_attr_image,
        "the attribute image"}},
      argc, argv);
}

const RegisterCommand registered{{"map", "scene maps (.MAP, .DAT) from Tiled maps, and back", run}};

}  // namespace

// Takes the same path as the build command but returns the encoded bytes instead of writing them,
// and it does not run the small-map check. Actors are requested every time, so a source without an
// "actors" layer draws a warning.
BuiltScene build_scene(const std::string& source_path) {
  const TiledMap tiled = read_tiled(source_path);
  BuiltScene scene;
  scene.map = encode_map(checked_scene_map(tiled, source_path));
  scene.actors = encode_actors(actor_records(tiled, source_path, true));
  // Walks the layers just as actor_records does, so actor_lines[n] is the source line of the nth
  // record. With two "actors" layers of 2 and 1 objects, the third line belongs to the second
  // layer's object. A change to which objects are taken there must be made here too.
  for (const TiledObjectLayer& layer : tiled.object_layers) {
    if (layer.name != ACTORS_LAYER) continue;
    for (const TiledObject& object : layer.objects) scene.actor_lines.push_back(object.line);
  }
  return scene;
}
