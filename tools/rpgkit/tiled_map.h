// A Tiled map as rpgkit reads it from .tmx or .tmj: the parts that become a .MAP and a .DAT.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Group layers nest one in another; a map deeper than this is refused before the nesting can
// exhaust the stack. Tiled's own maps rarely go past a handful.
constexpr int TILED_GROUP_DEPTH_MAX = 64;

// The top bits of a Tiled gid flip or rotate the tile; the rest is the tile's number.
constexpr uint32_t TILED_FLIP_BITS = 0xF0000000u;

struct TiledTileset {
  uint32_t firstgid;
  std::string name;    // its name, or the file of an external tileset
  int line;            // where it is named in the map, 0 when unknown
  std::string source;  // an external tileset's file, as written in the map; "" when inline
  int tile_width;      // 0 when the map does not say (an external tileset)
  int tile_height;
  int tile_count = 0;  // 0 when unknown
};

struct TiledTileLayer {
  std::string name;
  int line;                     // where it starts in the file, 0 when unknown
  std::vector<uint32_t> gids;   // map width x height, row by row; 0 = empty
  std::vector<int> cell_lines;  // the line each gid is written on; empty: unknown

  int line_of_cell(size_t cell) const { return cell < cell_lines.size() ? cell_lines[cell] : line; }
};

struct TiledProperty {
  std::string name;
  std::string type;   // "int", "string", "float", "bool", ...
  std::string value;  // as written
};

struct TiledObject {
  int line;
  int id;
  std::string name;
  double x, y, width, height;
  bool is_tile;  // a tile object, whose y is its bottom edge
  std::vector<TiledProperty> properties;
};

struct TiledObjectLayer {
  std::string name;
  int line;
  std::vector<TiledObject> objects;
};

struct TiledMap {
  int width = 0;
  int height = 0;
  int tile_width = 0;
  int tile_height = 0;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledTileLayer> tile_layers;  // in file order, group layers flattened
  std::vector<TiledObjectLayer> object_layers;
};

// Both throw ToolFailure naming the file (and line where known).
TiledMap read_tmx(const std::string& path);
TiledMap read_tmj(const std::string& path);

// The tile size and count (0 when it does not say) that an external tileset file (.tsx, .tsj)
// gives; false when the file cannot be read or does not give the size.
bool read_tsx_tile_size(const std::string& path, int& width, int& height, int& count);
bool read_tsj_tile_size(const std::string& path, int& width, int& height, int& count);

// The map's size in cells, checked against what a .MAP can hold before any layer is decoded.
void check_map_size(int width, int height, const std::string& file, int line);

// Fails unless a layer's data holds one gid per cell.
void check_layer_length(size_t gids, size_t cells, const std::string& file, int line);

// Layer data as Tiled writes it, count = width x height gids; faults name file and line.
// A CSV fault names the line of the bad field (counted from the <data> tag's line) and its cell;
// each gid's line goes into lines.
std::vector<uint32_t> decode_csv_gids(const std::string& text, size_t count, int width,
                                      const std::string& file, int line, std::vector<int>& lines);
std::vector<uint32_t> decode_base64_gids(const std::string& text, const std::string& compression,
                                         size_t count, const std::string& file, int line);
