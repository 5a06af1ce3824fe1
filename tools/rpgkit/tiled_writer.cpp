/*
 * Writes a scene's tiles, attribute codes and actors as an orthogonal Tiled map. The helpers each
 * return a piece of XML, which write_tmx joins in order: two tilesets, two CSV layers and an
 * object layer with one rectangle per actor. The attribute layer needs pictures of its own, so a
 * small PNG is written beside the map. The tile sheet, if given, is read only for its size and
 * linked by a relative path. Layers and tilesets are tied by gid offsets: tile 5 is gid 5,
 * attribute 3 is gid 256 + 3 = 259.
 */
#include "tiled_writer.h"

#include <algorithm>
#include <filesystem>

#include "cli.h"
#include "tool_files.h"

namespace fs = std::filesystem;

namespace {

// The XML strings below also spell this size out as 16, so the two must change together.
constexpr int TILE = 16;
// Tile numbers stop at 255, so the attribute tileset after them never shares a gid with a tile.
constexpr int ATTR_FIRSTGID = 256;
// Codes 0 to 5 have a square in the picture, gids 256 to 261. Cells with code 0 are written as
// empty, so the first square is not used by the layer.
constexpr int ATTR_CODES = 6;

// Goes through the text once, character by character, so the & of an entity it has just written is
// not escaped again: "a<b" gives "a&lt;b".
std::string xml_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// One flat colour per attribute code, so the layer shows which cells block or overlap.
void write_attr_image(const std::string& path) {
  // The row is the attribute code and also the palette index, so the order matters.
  const uint8_t colours[ATTR_CODES][3] = {{128, 128, 128}, {224, 32, 32},  {32, 64, 224},
                                          {32, 192, 224},  {224, 224, 32}, {32, 192, 64}};
  IndexedPng image;
  image.width = TILE * ATTR_CODES;
  image.height = TILE;
  for (int y = 0; y < TILE; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool edge = x % TILE == 0 || y == 0;  // a dark outline keeps neighbours apart
      // Pixels go in row by row, and inside a square the index is its code: x = 40 lies in square
      // 40 / 16 = 2.
      image.pixels.push_back(edge ? ATTR_CODES : uint8_t(x / TILE));
    }
  }
  // c is a row of three bytes, so this appends red, green and blue in turn to a flat list.
  for (const auto& c : colours) image.palette_rgb.insert(image.palette_rgb.end(), c, c + 3);
  write_png(path, image);
}

// name goes in unescaped, so it must be plain text, as the two fixed names passed below are. With
// no image the tileset still claims its range of gids.
std::string tileset_xml(const std::string& name, int firstgid, int count, int columns,
                        const std::string& image, int image_width, int image_height) {
  std::string xml = " <tileset firstgid=\"" + std::to_string(firstgid) + "\" name=\"" + name +
                    "\" tilewidth=\"16\"" + " tileheight=\"16\" tilecount=\"" +
                    std::to_string(count) + "\" columns=\"" + std::to_string(columns) + "\">\n";
  if (!image.empty())
    xml += "  <image source=\"" + xml_escape(image) + "\" width=\"" + std::to_string(image_width) +
           "\" height=\"" + std::to_string(image_height) + "\"/>\n";
  return xml + " </tileset>\n";
}

// A value of 0 is an empty cell in both layers and must stay 0, so the offset is added only to the
// others. The offset has to agree with the firstgid of the layer's tileset.
std::string layer_xml(int id, const char* name, const SceneMap& map,
                      const std::vector<uint8_t>& values, int gid_offset, const char* extra) {
  std::string xml = " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" +
                    std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) + "\"" +
                    extra + ">\n" + "  <data encoding=\"csv\">\n";
  for (int row = 0; row < map.height; ++row) {
    for (int col = 0; col < map.width; ++col) {
      const uint8_t v = values[size_t(row) * size_t(map.width) + size_t(col)];
      xml += std::to_string(v == 0 ? 0 : v + gid_offset);
      // Each value but the very last is followed by a comma, also at the end of a row: a 2x2 map
      // gives "1,2," and then "3,4".
      if (row + 1 < map.height || col + 1 < map.width) xml += ',';
    }
    xml += '\n';
  }
  return xml + "</data>\n </layer>\n";
}

// Object ids run from 1 without gaps, which write_tmx relies on for nextobjectid. Positions turn
// from cells into pixels, so column 3 becomes x = 48, and y is the top edge because these are not
// tile objects.
std::string actors_xml(int id, const std::vector<ActorRecord>& actors) {
  std::string xml = " <objectgroup id=\"" + std::to_string(id) + "\" name=\"actors\">\n";
  int object_id = 1;
  for (const ActorRecord& a : actors) {
    xml += "  <object id=\"" + std::to_string(object_id++) + "\" name=\"" +
           std::to_string(a.number) + "\" x=\"" + std::to_string(a.col * TILE) + "\" y=\"" +
           std::to_string(a.row * TILE) + "\" width=\"16\" height=\"16\">\n" + "   <properties>\n";
    const std::pair<const char*, long> properties[] = {{"number", a.number},
                                                       {"sprite_base", a.sprite_base},
                                                       {"direction", a.direction},
                                                       {"move_mode", a.move_mode},
                                                       {"talk_mode", a.talk_mode}};
    for (const auto& [name, value] : properties)
      xml += "    <property name=\"" + std::string(name) + "\" type=\"int\" value=\"" +
             std::to_string(value) + "\"/>\n";
    xml += "   </properties>\n  </object>\n";
  }
  return xml + " </objectgroup>\n";
}

}  // namespace

// Only the last extension is replaced, so town.tmx gets town_attr.png in the same folder.
// write_tmx uses this both to write the picture and to link it, which keeps the two in step.
std::string attr_image_path(const std::string& tmx_path) {
  const fs::path path = fs::absolute(tmx_path);
  return (path.parent_path() / (path.stem().string() + "_attr.png")).string();
}

void write_tmx(const std::string& path, const SceneMap& map, const std::vector<ActorRecord>& actors,
               const std::string& tileset_image) {
  const fs::path out_dir = fs::absolute(path).parent_path();
  std::string tiles_source;
  int columns = 0;
  // Without a sheet the tileset covers each tile number a byte can hold, gids 1 to 255, just below
  // the attribute tileset.
  int tile_count = 255;
  int image_width = 0, image_height = 0;
  if (!tileset_image.empty()) {
    const IndexedPng sheet = read_png(tileset_image);
    // Relative to the map's folder and with forward slashes, so map and sheet can be moved
    // together and opened on another platform.
    tiles_source = fs::relative(fs::absolute(tileset_image), out_dir).generic_string();
    // Whole tiles only: a sheet 250 pixels wide has 15 columns, and the remaining 10 pixels are
    // ignored.
    columns = sheet.width / TILE;
    tile_count = columns * (sheet.height / TILE);
    image_width = sheet.width;
    image_height = sheet.height;
    // The map must have at least one cell, since an empty range has no largest element to read.
    // Tile numbers start at 1, so a sheet of 128 tiles covers the map up to and including tile
    // 128.
    const int highest = *std::max_element(map.tiles.begin(), map.tiles.end());
    if (highest > tile_count) {
      warn(tileset_image, 0,
           "holds " + std::to_string(tile_count) + " tiles of 16x16, the map uses tile " +
               std::to_string(highest));
      tile_count = highest;  // so the map builds back as it was
    }
  }
  // The picture lies beside the map, so its bare file name is enough as the link.
  const std::string attr_name = fs::path(attr_image_path(path)).filename().string();
  write_attr_image(attr_image_path(path));

  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // nextlayerid is 4 because the layers below use 1, 2 and 3; another layer would have to raise
  // it.
  xml +=
      "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"" +
      std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) +
      "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"" +
      std::to_string(actors.size() + 1) + "\">\n";
  xml += tileset_xml("tiles", 1, tile_count, columns, tiles_source, image_width, image_height);
  xml += tileset_xml("attr", ATTR_FIRSTGID, ATTR_CODES, ATTR_CODES, attr_name, TILE * ATTR_CODES,
                     TILE);
  // Offset 0 goes with firstgid 1, because tile numbers already start at 1. Attribute codes start
  // at 0, so their layer adds the full firstgid.
  xml += layer_xml(1, "tiles", map, map.tiles, 0, "");
  xml += layer_xml(2, "attr", map, map.attrs, ATTR_FIRSTGID, " opacity=\"0.5\"");
  xml += actors_xml(3, actors);
  xml += "</map>\n";
  // The map is written last and in one piece, so a sheet that cannot be read stops the work before
  // the map file is touched.
  write_text(path, xml);
}
