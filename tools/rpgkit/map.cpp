// rpgkit map: a scene's tile map (.MAP) and actor file (.DAT) from a Tiled map, and back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli.h"
#include "command.h"
#include "scene_files.h"
#include "tiled_map.h"
#include "tiled_writer.h"
#include "tool_files.h"

namespace {

constexpr long TILE_NUMBER_MAX = 255;
constexpr long ACTOR_NUMBER_MAX = 199;
constexpr long ACTOR_CELL_LIMIT = 2047;  // cell * 16 + 15 stays a 16-bit pixel coordinate
const char* const ATTR_LAYER = "attr";
const char* const ACTORS_LAYER = "actors";

// Which tileset a gid belongs to: the one with the largest firstgid not above it.
const TiledTileset* tileset_of(const TiledMap& map, uint32_t gid) {
  const TiledTileset* found = nullptr;
  for (const TiledTileset& t : map.tilesets) {
    if (t.firstgid <= gid && (!found || t.firstgid > found->firstgid)) found = &t;
  }
  return found;
}

// The layer's values: for each cell gid - firstgid + offset, or 0 where the cell is empty.
std::vector<uint8_t> layer_values(const TiledMap& map, const TiledTileLayer& layer, uint32_t offset, long max,
                                  const char* value_name, const std::string& file) {
  std::vector<uint8_t> values(layer.gids.size(), 0);
  const TiledTileset* used = nullptr;
  for (size_t i = 0; i < layer.gids.size(); ++i) {
    const uint32_t gid = layer.gids[i];
    if (gid == 0) continue;
    const std::string cell = "layer \"" + layer.name + "\" cell (" + std::to_string(i % size_t(map.width)) + ", " +
                             std::to_string(i / size_t(map.width)) + "): ";
    if (gid & TILED_FLIP_BITS) fail_at(file, layer.line, cell + "flipped or rotated tile (the game draws tiles as they are)");
    const TiledTileset* tileset = tileset_of(map, gid);
    if (!tileset) fail_at(file, layer.line, cell + "gid " + std::to_string(gid) + " belongs to no tileset");
    if (used && used != tileset)
      fail_at(file, layer.line, cell + "tile from tileset \"" + tileset->name + "\", but the layer already uses \"" +
                                    used->name + "\"; a layer's numbers must come from one tileset");
    used = tileset;
    const long value = long(gid - tileset->firstgid + offset);
    if (value > max)
      fail_at(file, layer.line, cell + value_name + " " + std::to_string(value) + " is not 0 to " + std::to_string(max));
    values[i] = uint8_t(value);
  }
  return values;
}

SceneMap scene_map(const TiledMap& tiled, const std::string& file) {
  const TiledTileLayer* tiles = nullptr;
  const TiledTileLayer* attrs = nullptr;
  for (const TiledTileLayer& layer : tiled.tile_layers) {
    const TiledTileLayer*& slot = layer.name == ATTR_LAYER ? attrs : tiles;
    if (slot)
      fail_at(file, layer.line, "second tile layer \"" + layer.name + "\" (after \"" + slot->name +
                                    "\"); a map has one tile layer and one named \"attr\"");
    slot = &layer;
  }
  if (!tiles) fail(file, "no tile layer (besides \"attr\")");
  SceneMap map;
  map.width = tiled.width;
  map.height = tiled.height;
  map.tiles = layer_values(tiled, *tiles, 1, TILE_NUMBER_MAX, "tile number", file);
  map.attrs = attrs ? layer_values(tiled, *attrs, 0, ATTR_CODE_MAX, "attribute", file)
                    : std::vector<uint8_t>(map.tiles.size(), 0);
  return map;
}

long int_property(const TiledObject& object, const std::string& name, long fallback, long low, long high,
                  const std::string& where, const std::string& file) {
  for (const TiledProperty& p : object.properties) {
    if (p.name != name) continue;
    long value = 0;
    if (!parse_int(p.value, low, high, value))
      fail_at(file, object.line, where + "property \"" + name + "\" = \"" + p.value + "\" is not a whole number from " +
                                     std::to_string(low) + " to " + std::to_string(high));
    return value;
  }
  return fallback;
}

ActorRecord actor_record(const TiledMap& map, const TiledObject& object, const std::string& file) {
  const std::string where = "object " + std::to_string(object.id) + " \"" + object.name + "\": ";
  const bool has_number = std::any_of(object.properties.begin(), object.properties.end(),
                                      [](const TiledProperty& p) { return p.name == "number"; });
  long number = 0;
  if (has_number) {
    number = int_property(object, "number", 0, 0, ACTOR_NUMBER_MAX, where, file);
  } else if (!parse_int(object.name, 0, ACTOR_NUMBER_MAX, number)) {
    fail_at(file, object.line, where + "needs an int property \"number\" (0 to 199) or a name that is the number");
  }
  // A tile object's y is its bottom edge; every other object's is its top.
  const double centre_x = object.x + object.width / 2;
  const double centre_y = object.is_tile ? object.y - object.height / 2 : object.y + object.height / 2;
  const double cell_x = std::floor(centre_x / map.tile_width);
  const double cell_y = std::floor(centre_y / map.tile_height);
  // Tested before the conversion: a huge or NaN coordinate has no long to become.
  if (!(std::fabs(cell_x) <= ACTOR_CELL_LIMIT) || !(std::fabs(cell_y) <= ACTOR_CELL_LIMIT)) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "cell (%.0f, %.0f)", cell_x, cell_y);
    fail_at(file, object.line, where + cell + " is too far out");
  }
  const long col = long(cell_x);
  const long row = long(cell_y);
  return {number,
          col,
          row,
          int_property(object, "sprite_base", 0, -1, 32767, where, file),
          int_property(object, "direction", 1, 0, 3, where, file),
          int_property(object, "move_mode", 0, -32768, 32767, where, file),
          int_property(object, "talk_mode", 0, -32768, 32767, where, file)};
}

std::vector<ActorRecord> actor_records(const TiledMap& map, const std::string& file, bool wanted) {
  std::vector<ActorRecord> actors;
  bool found = false;
  for (const TiledObjectLayer& layer : map.object_layers) {
    if (layer.name != ACTORS_LAYER) continue;
    found = true;
    if (!wanted) {
      warn(file, layer.line, "the \"actors\" layer is not used without --dat");
      break;
    }
    for (const TiledObject& object : layer.objects) actors.push_back(actor_record(map, object, file));
  }
  if (wanted && !found) warn(file, 0, "no object layer named \"actors\": the actor file lists no actors");
  return actors;
}

void build(const ParsedArgs& args) {
  const std::string ext = extension_of(args.input);
  TiledMap tiled;
  if (ext == ".tmx") {
    tiled = read_tmx(args.input);
  } else if (ext == ".tmj" || ext == ".json") {
    tiled = read_tmj(args.input);
  } else {
    usage_fail("the source must be a .tmx or .tmj file: " + args.input);
  }
  const SceneMap map = scene_map(tiled, args.input);
  const std::vector<ActorRecord> actors = actor_records(tiled, args.input, args.has("--dat"));
  write_bytes(args.output, encode_map(map));
  if (args.has("--dat")) write_text(args.value("--dat"), encode_actors(actors));
}

void export_map(const ParsedArgs& args) {
  if (extension_of(args.output) != ".tmx") usage_fail("the output must be a .tmx file: " + args.output);
  const SceneMap map = decode_map(read_bytes(args.input), args.input);
  for (size_t i = 0; i < map.attrs.size(); ++i) {
    if (map.attrs[i] > ATTR_CODE_MAX)
      fail(args.input, "cell (" + std::to_string(i % size_t(map.width)) + ", " + std::to_string(i / size_t(map.width)) +
                           "): attribute " + std::to_string(map.attrs[i]) + " is not 0 to 5");
  }
  std::vector<ActorRecord> actors;
  if (args.has("--dat")) {
    const std::vector<uint8_t> dat = read_bytes(args.value("--dat"));
    actors = decode_actors(std::string(dat.begin(), dat.end()));
  }
  write_tmx(args.output, map, actors, args.value("--tileset"));
}

int run(int argc, char** argv) {
  return run_actions(
      "map",
      "Tiled maps: one tile layer gives the tile numbers (gid - firstgid + 1, empty = 0), a tile\n"
      "layer named \"attr\" the attribute codes 0..5 (gid - firstgid), and an object layer named\n"
      "\"actors\" the actor file: each object has int properties number (or a numeric name),\n"
      "sprite_base, direction, move_mode, talk_mode (unset: 0, 1 = down, 0, 0) and stands in\n"
      "the cell holding its centre (a tile object's y is its bottom edge).\n"
      "Layer data: CSV, XML, base64, base64+zlib, base64+gzip; no infinite maps, no flipped tiles.\n"
      "Export writes OUT_attr.png beside OUT.tmx for the attr layer's tileset.",
      {{"build", "map build IN.tmx|IN.tmj -o OUT.MAP [--dat OUT.DAT]", {"--dat"}, build},
       {"export", "map export IN.MAP [--dat IN.DAT] [--tileset TILES.png] -o OUT.tmx", {"--dat", "--tileset"},
        export_map}},
      argc, argv);
}

const RegisterCommand registered{{"map", "scene maps (.MAP, .DAT) from Tiled maps, and back", run}};

}  // namespace
