// Reads Tiled's XML map format (.tmx) with libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli.h"
#include "tiled_map.h"
#include "tool_files.h"

namespace {

// Lets a unique_ptr own the document, so the tree is freed also when a failure is thrown halfway
// through reading.
struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The type is tested as well as the name, because an element's children include the whitespace and
// comments between tags.
bool is(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         !std::strcmp(reinterpret_cast<const char*>(node->name), name);
}

int line_of(const xmlNode* node) { return int(xmlGetLineNo(node)); }

// Tells a missing attribute from an empty one, which attr() cannot do.
bool has_attr(const xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// libxml2 hands back its own allocated copy, which must be released with xmlFree after it is
// copied into the string. A missing attribute gives "".
std::string attr(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// Joins the text of the node and of everything nested in it, so it should be used only where child
// elements are not expected. The buffer has to be freed, as in attr().
std::string text_of(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// Walks the XML tree into map_, following the same steps as the JSON reader. Here each element
// knows its line, so faults and stored layers, tilesets and objects can name it.
class TmxReader {
 public:
  explicit TmxReader(const std::string& path) : path_(path) {}

  TiledMap read() {
    std::vector<uint8_t> bytes = read_bytes(path_);
    // NONET keeps the parser from fetching anything over the network. The other two flags stop
    // libxml2 from printing its own messages, since the failure below reports the error.
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), path_.c_str(),
                      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
      const xmlError* error = xmlGetLastError();
      // The error belongs to the library, so its text is copied. libxml2 ends its messages with a
      // line break, which would split the tool's own message.
      std::string message = error && error->message ? error->message : "not XML";
      while (!message.empty() && message.back() == '\n') message.pop_back();
      fail_at(path_, error ? error->line : 0, "not a Tiled map: " + message);
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !is(root, "map")) fail(path_, "not a Tiled map (no <map> element)");
    read_map(root);
    // Everything in the map is a copy, so it stays valid when doc is freed on return. The move
    // empties map_, which makes read() a single-use call.
    return std::move(map_);
  }

 private:
  // A missing attribute reaches parse_int as an empty text, so optional ones are tested with
  // has_attr before this is called.
  long number(const xmlNode* node, const char* name, long low, long high) {
    long value = 0;
    if (!parse_int(attr(node, name), low, high, value))
      fail_at(path_, line_of(node),
              std::string("<") + reinterpret_cast<const char*>(node->name) + "> attribute " + name +
                  " must be a whole number of at least " + std::to_string(low));
    return value;
  }

  // A missing attribute counts as 0, but one that is present must be a number to its last
  // character: "12px" stops strtod at the p and fails. Empty text needs its own test, because
  // there the end pointer already rests on the terminator.
  double real(const xmlNode* node, const char* name) {
    if (!has_attr(node, name)) return 0;
    const std::string text = attr(node, name);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
      fail_at(path_, line_of(node), std::string("attribute ") + name + " is not a number");
    return value;
  }

  void read_map(const xmlNode* root) {
    const int line = line_of(root);
    // Without the attribute the map is taken as orthogonal.
    if (has_attr(root, "orientation") && attr(root, "orientation") != "orthogonal")
      fail_at(path_, line, "only orthogonal maps are supported, not " + attr(root, "orientation"));
    if (attr(root, "infinite") == "1")
      fail_at(path_, line, "infinite maps are not supported (Map > Map Properties > Infinite)");
    // Zero passes here so that check_map_size can refuse it in its own words, and the upper bound
    // keeps the value within an int.
    map_.width = int(number(root, "width", 0, 1L << 30));
    map_.height = int(number(root, "height", 0, 1L << 30));
    check_map_size(map_.width, map_.height, path_, line);
    map_.tile_width = int(number(root, "tilewidth", 1, 65535));
    map_.tile_height = int(number(root, "tileheight", 1, 65535));
    // Tilesets and layers are siblings under <map>, so one walk collects both, with the root
    // treated like a group at depth 0.
    read_layers(root, 0);
  }

  void read_layers(const xmlNode* parent, int depth) {
    // parent is the group that went one level too deep, so the message points at its line. Depth
    // 64 is still accepted.
    if (depth > TILED_GROUP_DEPTH_MAX)
      fail_at(path_, line_of(parent),
              "group layers nested more than " + std::to_string(TILED_GROUP_DEPTH_MAX) + " deep");
    for (const xmlNode* node = parent->children; node; node = node->next) {
      if (is(node, "tileset")) {
        const std::string source = attr(node, "source");
        const std::string name = has_attr(node, "name") ? attr(node, "name") : source;
        // One side alone is no use, so unless both are given the two stay 0, as for an external
        // tileset.
        const bool sized = has_attr(node, "tilewidth") && has_attr(node, "tileheight");
        map_.tilesets.push_back(
            {uint32_t(number(node, "firstgid", 1, 0x0FFFFFFF)), name, line_of(node), source,
             sized ? int(number(node, "tilewidth", 1, 65535)) : 0,
             sized ? int(number(node, "tileheight", 1, 65535)) : 0,
             has_attr(node, "tilecount") ? int(number(node, "tilecount", 0, 0x0FFFFFFF)) : 0});
      } else if (is(node, "layer")) {
        read_tile_layer(node);
      } else if (is(node, "objectgroup")) {
        read_object_layer(node);
      } else if (is(node, "group")) {
        // The nested layers join the same lists at this point of the walk, so file order is kept
        // and the group itself leaves no trace.
        read_layers(node, depth + 1);
      }
    }
  }

  void read_tile_layer(const xmlNode* node) {
    TiledTileLayer layer{attr(node, "name"), line_of(node), {}, {}};
    // The layer's size may be left out, but where it is given it must match the map. The number of
    // gids is checked later in either case.
    if ((has_attr(node, "width") && number(node, "width", 0, 1L << 30) != map_.width) ||
        (has_attr(node, "height") && number(node, "height", 0, 1L << 30) != map_.height))
      fail_at(path_, layer.line, "layer \"" + layer.name + "\" is not the size of the map");
    const size_t count = size_t(map_.width) * size_t(map_.height);
    const xmlNode* data = nullptr;
    // The layer may hold other elements, such as its properties, so <data> is searched for by
    // name.
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (is(child, "data")) data = child;
    }
    if (!data) fail_at(path_, layer.line, "layer \"" + layer.name + "\" has no <data>");
    const int line = line_of(data);
    // Has to come before decoding: text_of would run the text of all chunks together as if it were
    // one layer.
    for (const xmlNode* child = data->children; child; child = child->next) {
      if (is(child, "chunk"))
        fail_at(path_, line, "layer \"" + layer.name + "\" is stored in chunks (an infinite map)");
    }
    const std::string encoding = attr(data, "encoding");
    if (encoding == "csv") {
      // The decoder counts lines from the <data> tag and fills cell_lines alongside the gids, so a
      // fault in one cell can be traced to its own line.
      layer.gids = decode_csv_gids(text_of(data), count, map_.width, path_, line, layer.cell_lines);
    } else if (encoding == "base64") {
      layer.gids = decode_base64_gids(text_of(data), attr(data, "compression"), count, path_, line);
      // Encoded cells have no line of their own, so each gets the line of the <data> tag.
      layer.cell_lines.assign(layer.gids.size(), line);
    } else if (encoding.empty()) {
      // Without an encoding the cells are <tile> elements, and one with no gid is an empty cell.
      for (const xmlNode* child = data->children; child; child = child->next) {
        if (!is(child, "tile")) continue;
        layer.gids.push_back(has_attr(child, "gid") ? uint32_t(number(child, "gid", 0, 0xFFFFFFFFL))
                                                    : 0);
        layer.cell_lines.push_back(line_of(child));
      }
      // The decoders of the other two forms check the length themselves; this form has to do it
      // here.
      check_layer_length(layer.gids.size(), count, path_, line);
    } else {
      fail_at(path_, line, "layer encoding \"" + encoding + "\" is not supported");
    }
    map_.tile_layers.push_back(std::move(layer));
  }

  void read_object_layer(const xmlNode* node) {
    TiledObjectLayer layer{attr(node, "name"), line_of(node), {}};
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (!is(child, "object")) continue;
      if (has_attr(child, "template"))
        fail_at(path_, line_of(child),
                "object templates are not supported (detach the object from its template)");
      // The order must match TiledObject's fields. An absent id becomes 0, and a gid attribute
      // marks a tile object, whose y is its bottom edge.
      TiledObject object{line_of(child),
                         int(has_attr(child, "id") ? number(child, "id", 0, 1L << 30) : 0),
                         attr(child, "name"),
                         real(child, "x"),
                         real(child, "y"),
                         real(child, "width"),
                         real(child, "height"),
                         has_attr(child, "gid"),
                         {}};
      for (const xmlNode* part = child->children; part; part = part->next) {
        if (!is(part, "properties")) continue;
        for (const xmlNode* p = part->children; p; p = p->next) {
          if (!is(p, "property")) continue;
          std::string type = has_attr(p, "type") ? attr(p, "type") : "string";
          // Tiled writes a string of several lines as the element's content instead of a value
          // attribute, so the content is the fallback.
          std::string value = has_attr(p, "value") ? attr(p, "value") : text_of(p);
          object.properties.push_back({attr(p, "name"), type, value});
        }
      }
      layer.objects.push_back(std::move(object));
    }
    map_.object_layers.push_back(std::move(layer));
  }

  std::string path_;
  TiledMap map_;
};

}  // namespace

TiledMap read_tmx(const std::string& path) { return TmxReader(path).read(); }

// Gives false for a file that cannot be read or parsed, or that lacks a usable size. The outputs
// are assigned only after both sides have passed, so a false result leaves them alone.
bool read_tsx_tile_size(const std::string& path, int& width, int& height, int& count) {
  std::vector<uint8_t> bytes;
  // Only read_bytes needs the try: libxml2 is a C library and reports a bad document with a null
  // pointer.
  try {
    bytes = read_bytes(path);
  } catch (const ToolFailure&) {
    return false;
  }
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), path.c_str(),
                    nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  long w = 0, h = 0;
  // The tests run left to right, so attributes are looked up only once the root is known to be a
  // <tileset>.
  if (!root || !is(root, "tileset") || !parse_int(attr(root, "tilewidth"), 1, 65535, w) ||
      !parse_int(attr(root, "tileheight"), 1, 65535, h))
    return false;
  width = int(w);
  height = int(h);
  long tiles = 0;
  // A missing or out-of-range count is not a failure; it becomes 0, for unknown.
  count = parse_int(attr(root, "tilecount"), 0, 0x0FFFFFFF, tiles) ? int(tiles) : 0;
  return true;
}
