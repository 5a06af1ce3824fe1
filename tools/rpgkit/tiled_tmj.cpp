// Reads Tiled's JSON map format (.tmj, .json) with nlohmann::json.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli.h"
#include "tiled_map.h"
#include "tool_files.h"

using nlohmann::json;

namespace {

// Arrays and objects inside one another: each group layer takes two (its object and its
// "layers" array), and the library's own freeing and printing recurse per level.
constexpr int JSON_DEPTH_MAX = 2 * TILED_GROUP_DEPTH_MAX + 16;

// Thrown through the parser by the depth callback. It is unrelated to json::exception, so read()
// can tell it from the library's own errors.
struct TooDeep {};

// The array at key, or an empty one: read in place, never copied.
const json& array_at(const json& object, const char* key) {
  // Static, so that the reference returned for a missing key or a value of another type stays
  // valid in the caller's loop.
  static const json none = json::array();
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : none;
}

// Reads one file into map_. The parsed JSON keeps no positions, so only a syntax error can name a
// line; the other faults name the file, and the lines stored in the map are 0.
class TmjReader {
 public:
  explicit TmjReader(const std::string& path) : path_(path) {}

  TiledMap read() {
    std::vector<uint8_t> bytes = read_bytes(path_);
    const std::string text(bytes.begin(), bytes.end());
    json root;
    try {
      // The depth is refused while parsing, before a deep document is ever built.
      root = json::parse(text, [](int depth, json::parse_event_t, json&) {
        // The limit is 2 * 64 + 16 = 144. The root and its "layers" take 2 levels and 65 nested
        // groups 130 more, so a map just past the group limit still parses and gets the clearer
        // message from read_layers.
        if (depth > JSON_DEPTH_MAX) throw TooDeep{};
        return true;
      });
    } catch (const TooDeep&) {
      fail(path_, "not a Tiled JSON map: nested more than " + std::to_string(JSON_DEPTH_MAX) +
                      " levels deep");
    } catch (const json::parse_error& e) {
      // The library counts bytes from 1 and reports one past the end when the text stops early,
      // hence the min. This handler has to stand before the one for json::exception, its base
      // class, or the line would be lost.
      const size_t end = std::min<size_t>(e.byte, text.size());
      const int line = 1 + int(std::count(text.begin(), text.begin() + long(end), '\n'));
      fail_at(path_, line, "not a Tiled JSON map: invalid JSON");
    } catch (const json::exception& e) {
      // A number too large for any of the library's types comes as out_of_range.
      fail(path_, std::string("not a Tiled JSON map: ") + e.what());
    }
    // The library also throws while values are read, for instance when "infinite" holds a string.
    // Such errors become the same kind of failure as a parse error.
    try {
      read_map(root);
    } catch (const json::exception& e) {
      fail(path_, std::string("not a Tiled JSON map: ") + e.what());
    }
    // A member is not moved out on return by itself. The move leaves map_ emptied, so read() is
    // for one call per reader.
    return std::move(map_);
  }

 private:
  // For required values: a missing key, a fraction such as 20.0 or a number outside low to high
  // fails. The type is tested first because get<long>() throws on a value that is not a number.
  long number(const json& object, const char* key, long low, long high, const std::string& what) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer() || found->get<long>() < low ||
        found->get<long>() > high)
      fail(path_,
           what + " needs \"" + key + "\" as a whole number of at least " + std::to_string(low));
    return found->get<long>();
  }

  // A missing key and a value that is not a string both give "". Where the difference matters,
  // callers ask contains() first.
  static std::string text(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
  }

  // Missing or non-numeric values count as 0 here, whereas number() fails on them.
  static double real(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : 0.0;
  }

  void read_map(const json& root) {
    // Needed before root.value() below, which throws on anything but an object.
    if (!root.is_object()) fail(path_, "not a Tiled JSON map (no map object)");
    // A map that names no orientation is taken as orthogonal.
    if (root.contains("orientation") && text(root, "orientation") != "orthogonal")
      fail(path_, "only orthogonal maps are supported, not " + text(root, "orientation"));
    if (root.value("infinite", false))
      fail(path_, "infinite maps are not supported (Map > Map Properties > Infinite)");
    // Zero is let through so that check_map_size can refuse it with its own message. The upper
    // bound keeps the cast to int exact.
    map_.width = int(number(root, "width", 0, 1L << 30, "the map"));
    map_.height = int(number(root, "height", 0, 1L << 30, "the map"));
    check_map_size(map_.width, map_.height, path_, 0);
    map_.tile_width = int(number(root, "tilewidth", 1, 65535, "the map"));
    map_.tile_height = int(number(root, "tileheight", 1, 65535, "the map"));
    for (const json& tileset : array_at(root, "tilesets")) {
      const std::string source = text(tileset, "source");
      const std::string name = tileset.contains("name") ? text(tileset, "name") : source;
      // A size counts only when both sides are given; otherwise both stay 0, which stands for
      // unknown.
      const bool sized = tileset.contains("tilewidth") && tileset.contains("tileheight");
      // 0x0FFFFFFF is the largest gid that leaves the four flip bits clear.
      map_.tilesets.push_back(
          {uint32_t(number(tileset, "firstgid", 1, 0x0FFFFFFF, "a tileset")), name, 0, source,
           sized ? int(number(tileset, "tilewidth", 1, 65535, "a tileset")) : 0,
           sized ? int(number(tileset, "tileheight", 1, 65535, "a tileset")) : 0,
           tileset.contains("tilecount")
               ? int(number(tileset, "tilecount", 0, 0x0FFFFFFF, "a tileset"))
               : 0});
    }
    read_layers(array_at(root, "layers"), 0);
  }

  // The map's own layers are depth 0 and each group adds one, so depth 64 is still read and 65 is
  // refused. Layers are appended as they are met, which flattens groups in file order.
  void read_layers(const json& layers, int depth) {
    if (depth > TILED_GROUP_DEPTH_MAX)
      fail(path_,
           "group layers nested more than " + std::to_string(TILED_GROUP_DEPTH_MAX) + " deep");
    // A layer of another type, such as an image layer, is skipped without a message.
    for (const json& layer : layers) {
      const std::string type = text(layer, "type");
      if (type == "tilelayer") {
        read_tile_layer(layer);
      } else if (type == "objectgroup") {
        read_object_layer(layer);
      } else if (type == "group") {
        read_layers(array_at(layer, "layers"), depth + 1);
      }
    }
  }

  void read_tile_layer(const json& layer) {
    TiledTileLayer result{text(layer, "name"), 0, {}, {}};
    const std::string what = "layer \"" + result.name + "\"";
    // Asked first, so that a layer from an infinite map gets this reason and not a complaint about
    // its size or data.
    if (layer.contains("chunks")) fail(path_, what + " is stored in chunks (an infinite map)");
    if (number(layer, "width", 0, 1L << 30, what) != map_.width ||
        number(layer, "height", 0, 1L << 30, what) != map_.height)
      fail(path_, what + " is not the size of the map");
    const size_t count = size_t(map_.width) * size_t(map_.height);
    const auto data = layer.find("data");
    if (data == layer.end()) fail(path_, what + " has no data");
    if (data->is_string()) {
      if (text(layer, "encoding") != "base64")
        fail(path_, what + ": data is text but the encoding is not base64");
      result.gids =
          decode_base64_gids(data->get<std::string>(), text(layer, "compression"), count, path_, 0);
    } else if (data->is_array()) {
      for (const json& gid : *data) {
        // The parser stores whole numbers from 0 up as unsigned, so this one test refuses
        // negatives, fractions and strings. All 32 bits are allowed because the top ones carry the
        // flips. cell_lines stays empty, and line_of_cell then falls back to the layer's line.
        if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFu)
          fail(path_, what + ": data holds a value that is not a tile gid");
        result.gids.push_back(gid.get<uint32_t>());
      }
      check_layer_length(result.gids.size(), count, path_, 0);
    } else {
      fail(path_, what + ": data is neither an array nor a base64 string");
    }
    map_.tile_layers.push_back(std::move(result));
  }

  // A string is taken directly because dump() would wrap it in quotes. Other values keep their
  // JSON spelling: 3 gives "3", true gives "true", and a missing value gives "null".
  static std::string property_value(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
  }

  void read_object_layer(const json& layer) {
    TiledObjectLayer result{text(layer, "name"), 0, {}};
    for (const json& object : array_at(layer, "objects")) {
      if (object.contains("template"))
        fail(path_, "object templates are not supported (detach the object from its template)");
      // The id only names the object in messages, but a number of any size may stand there.
      const int id =
          object.contains("id") ? int(number(object, "id", 0, 1L << 30, "an object")) : 0;
      // The values follow the order of TiledObject's fields, so a change there must be repeated
      // here. Only the presence of "gid" is kept, as is_tile; the gid itself is not.
      TiledObject o{0,
                    id,
                    text(object, "name"),
                    real(object, "x"),
                    real(object, "y"),
                    real(object, "width"),
                    real(object, "height"),
                    object.contains("gid"),
                    {}};
      for (const json& p : array_at(object, "properties"))
        o.properties.push_back({text(p, "name"), p.contains("type") ? text(p, "type") : "string",
                                property_value(p.value("value", json()))});
      result.objects.push_back(std::move(o));
    }
    map_.object_layers.push_back(std::move(result));
  }

  std::string path_;
  TiledMap map_;
};

}  // namespace

TiledMap read_tmj(const std::string& path) { return TmjReader(path).read(); }

// Reports trouble by returning false instead of throwing. The three outputs are written only once
// both sides have passed, so on false they keep what the caller had in them.
bool read_tsj_tile_size(const std::string& path, int& width, int& height, int& count) {
  try {
    const std::vector<uint8_t> bytes = read_bytes(path);
    const json root = json::parse(bytes.begin(), bytes.end());
    const auto w = root.find("tilewidth");
    const auto h = root.find("tileheight");
    // If the root is not an object, find() gives end(), so such a file is turned away here too.
    const auto sized = [&](json::const_iterator at) {
      return at != root.end() && at->is_number_integer() && at->get<long>() >= 1 &&
             at->get<long>() <= 65535;
    };
    if (!sized(w) || !sized(h)) return false;
    width = int(w->get<long>());
    height = int(h->get<long>());
    // The count is optional: a missing or unusable one becomes 0, for unknown, and the size is
    // still returned.
    const auto tiles = root.find("tilecount");
    count = tiles != root.end() && tiles->is_number_integer() && tiles->get<long>() >= 0 &&
                    tiles->get<long>() <= 0x0FFFFFFF
                ? int(tiles->get<long>())
                : 0;
    return true;
  } catch (const ToolFailure&) {
    return false;
  } catch (const json::exception&) {
    return false;
  }
}
