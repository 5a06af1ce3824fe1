// rpgkit map: Tiled maps in every layer encoding to .MAP and .DAT, the refusals, and export.
#include <gtest/gtest.h>
#include <zlib.h>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

// A 3 x 2 map: tileset "tiles" from gid 1, the attribute tileset "attrs" from gid 101.
const std::vector<uint32_t> GROUND = {1, 2, 3, 0, 10, 100};
// An attribute is the gid less 101, so 102 gives 1 and 106 gives 5. An empty cell (0) and gid 101
// both give attribute 0.
const std::vector<uint32_t> ATTRS = {0, 101, 102, 103, 104, 106};

// The layout every build is compared with: 21 zero bytes, width and height as 16-bit little-endian
// numbers, then one byte a cell for the ground and one byte a cell for the attributes, both row by
// row. Ground bytes equal the gids because that tileset starts at 1, which leaves 0 for an empty
// cell.
std::string expected_map() {
  std::string bytes(21, '\0');
  // The lengths are passed because these literals hold zero bytes, where a plain C string would
  // end.
  bytes += std::string("\x03\x00\x02\x00", 4);
  bytes += std::string("\x01\x02\x03\x00\x0A\x64", 6);
  bytes += std::string("\x00\x00\x01\x02\x03\x05", 6);
  return bytes;
}

// Packs each gid into four bytes, lowest first, as Tiled stores them under base64: 100 becomes 64
// 00 00 00.
std::string le_bytes(const std::vector<uint32_t>& gids) {
  std::string out;
  for (uint32_t g : gids)
    for (int shift = 0; shift < 32; shift += 8) out += char(g >> shift);
  return out;
}

std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each step packs three bytes into 24 bits and cuts them into four digits of 6 bits. Bytes past
  // the end count as zero and their digits become "=", so the single byte 0x01 gives "AQ==".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

std::string deflate_bytes(const std::string& bytes, bool gzip) {
  // Zeroed allocator fields make zlib use its own allocation functions.
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer; the plain value gives
  // the zlib wrapper.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
               Z_DEFAULT_STRATEGY);
  // The bound depends on the settings above, so it is asked for after deflateInit2. With that much
  // room a single deflate call with Z_FINISH can complete the stream.
  std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  // The bound is usually larger than the result, so the string is cut to the bytes really written,
  // before the stream is closed.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string csv(const std::vector<uint32_t>& gids) {
  std::string out;
  for (size_t i = 0; i < gids.size(); ++i) out += (i ? "," : "") + std::to_string(gids[i]);
  return out;
}

std::string xml_tiles(const std::vector<uint32_t>& gids) {
  std::string out;
  // An empty cell is written without a gid attribute, so the build has to read its absence as 0.
  for (uint32_t g : gids) out += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
  return out;
}

// The defaults describe a map that builds. A test changes just the fields its case needs and
// passes the shape to tmx(), which checks nothing, so a shape may contradict itself.
struct TmxShape {
  std::string ground_data = "<data encoding=\"csv\">" + csv(GROUND) + "</data>";
  std::string attr_data = "<data encoding=\"csv\">" + csv(ATTRS) + "</data>";
  int width = 3;
  int height = 2;
  // The first tileset holds gids 1 to tiles_count, so this has to stay above tiles_count for the
  // two ranges not to overlap.
  int attr_firstgid = 101;
  int tiles_count = 100;
  // Pasted straight after the last attribute of the map tag, so it has to begin with a space.
  std::string map_extra;
  std::string objects;
};

// An actor's properties besides its number, which the tests give as the object's name.
std::string properties(int sprite_base, int direction, int move_mode, int talk_mode) {
  std::string xml = "<properties>";
  const std::pair<const char*, int> values[] = {{"sprite_base", sprite_base},
                                                {"direction", direction},
                                                {"move_mode", move_mode},
                                                {"talk_mode", talk_mode}};
  for (const auto& [name, value] : values)
    xml += "<property name=\"" + std::string(name) + "\" type=\"int\" value=\"" +
           std::to_string(value) + "\"/>";
  return xml + "</properties>";
}

std::string tmx(const TmxShape& s) {
  const std::string w = std::to_string(s.width), h = std::to_string(s.height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "orientation=\"orthogonal\" width=\"" +
         w + "\" height=\"" + h + "\" tilewidth=\"16\" tileheight=\"16\"" + s.map_extra + ">\n" +
         " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" "
         "tilecount=\"" +
         std::to_string(s.tiles_count) + "\" columns=\"10\"/>\n" + " <tileset firstgid=\"" +
         std::to_string(s.attr_firstgid) + "\" source=\"attrs.tsx\"/>\n" +
         " <layer id=\"1\" name=\"ground\" width=\"" + w + "\" height=\"" + h + "\">\n  " +
         s.ground_data + "\n </layer>\n <layer id=\"2\" name=\"attr\" width=\"" + w +
         "\" height=\"" + h + "\">\n  " + s.attr_data + "\n </layer>\n" + s.objects + "</map>\n";
}

// Takes each layer's data members as ready JSON text, so a caller picks the encoding per layer.
// Both layers sit inside a group, so the build has to look for them below the top level.
std::string tmj(const std::string& ground, const std::string& attr) {
  return R"({"type":"map","orientation":"orthogonal","infinite":false,"width":3,"height":2,
  "tilewidth":16,"tileheight":16,
  "tilesets":[{"firstgid":1,"name":"tiles"},{"firstgid":101,"source":"attrs.tsj"}],
  "layers":[{"type":"group","name":"all","layers":[
    {"type":"tilelayer","name":"ground","width":3,"height":2,)" +
         ground + R"(},
    {"type":"tilelayer","name":"attr","width":3,"height":2,)" +
         attr + R"(}]}]})";
}

std::string base64_data(const std::vector<uint32_t>& gids, const char* compression) {
  const std::string raw = le_bytes(gids);
  const std::string c = compression;
  // An empty name leaves the bytes uncompressed, "gzip" picks the gzip wrapper and any other name
  // gets zlib data.
  const std::string packed = c.empty() ? raw : deflate_bytes(raw, c == "gzip");
  const std::string attr = c.empty() ? "" : " compression=\"" + c + "\"";
  // The line breaks and blanks around the digits are deliberate: the build has to skip them before
  // decoding.
  return "<data encoding=\"base64\"" + attr + ">\n   " + base64(packed) + "\n  </data>";
}

// Seven files describe the same six cells in different ways, and each has to give the same bytes,
// so a difference points at the reading of one encoding. The name printed on failure tells which.
TEST(RpgkitMap, EveryTiledLayerEncodingBuildsTheSameMap) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> sources;
  for (const char* compression : {"", "zlib", "gzip"}) {
    TmxShape s;
    s.ground_data = base64_data(GROUND, compression);
    s.attr_data = base64_data(ATTRS, compression);
    sources.push_back({std::string("base64") + compression + ".tmx", tmx(s)});
  }
  sources.push_back({"csv.tmx", tmx(TmxShape())});
  TmxShape xml;
  xml.ground_data = "<data>" + xml_tiles(GROUND) + "</data>";
  xml.attr_data = "<data>" + xml_tiles(ATTRS) + "</data>";
  sources.push_back({"xml.tmx", tmx(xml)});
  sources.push_back(
      {"array.tmj", tmj("\"data\":[" + csv(GROUND) + "]", "\"data\":[" + csv(ATTRS) + "]")});
  // The ground is compressed and the attributes are not, so the encoding has to be read for each
  // layer by itself.
  sources.push_back(
      {"zlib.tmj", tmj("\"encoding\":\"base64\",\"compression\":\"zlib\",\"data\":\"" +
                           base64(deflate_bytes(le_bytes(GROUND), false)) + "\"",
                       "\"encoding\":\"base64\",\"data\":\"" + base64(le_bytes(ATTRS)) + "\"")});
  for (const auto& [name, text] : sources) {
    dir.write(name, text);
    expect_rpgkit_ok(dir, {"map", "build", dir.file(name), "-o", dir.file("OUT.MAP")});
    EXPECT_EQ(read_file(dir.file("OUT.MAP")), expected_map()) << name;
  }
}

// The three objects cover a point, a rectangle and a tile object, whose positions are measured
// differently. Dividing the centre by 16 and rounding down gives the cell: (20, 5) is column 1,
// row 0, and (40, 24) is column 2, row 1.
TEST(RpgkitMap, ActorsLayerGivesOneRecordPerObjectInTheCellOfItsCentre) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  TmxShape s;
  // The first and third objects take their number from the name. The second is called "guard", so
  // its number property has to supply the 3, and its talk_mode has no type yet still has to be
  // read.
  s.objects = R"( <objectgroup name="actors">
  <object id="1" name="0" x="20" y="5"><point/>)" +
              properties(0, 1, 0, 0) + R"(</object>
  <object id="2" name="guard" x="32" y="16" width="16" height="16">
   <properties>
    <property name="number" type="int" value="3"/>
    <property name="sprite_base" type="int" value="16"/>
    <property name="direction" type="int" value="0"/>
    <property name="move_mode" type="int" value="1"/>
    <property name="talk_mode" value="1"/>
   </properties>
  </object>
  <object id="3" name="7" gid="5" x="0" y="32" width="16" height="16">)" +
              properties(-1, 2, 0, 2) + R"(</object>
 </objectgroup>
)";
  dir.write("scene.tmx", tmx(s));
  expect_rpgkit_ok(dir, {"map", "build", dir.file("scene.tmx"), "-o", dir.file("S.MAP"), "--dat",
                         dir.file("S.DAT")});
  // The point's cell holds (20, 5); the rectangle's centre is (40, 24); the tile object's bottom
  // edge is at 32, so its centre is (8, 24).
  EXPECT_EQ(read_file(dir.file("S.DAT")),
            "number col row sprite direction move talk\r\n"
            "0 1 0 0 1 0 0\r\n"
            "3 2 1 16 0 1 1\r\n"
            "7 0 1 -1 2 0 2\r\n");
  // Actors go to the .DAT alone, so the map has to equal the one built without them.
  EXPECT_EQ(read_file(dir.file("S.MAP")), expected_map());
}

// Changes the first match only. Text that is not found fails the test, since the case would
// otherwise run on an unchanged map.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A map whose actors layer holds one object, given as its XML.
std::string with_actor(const std::string& object) {
  TmxShape s;
  s.objects = " <objectgroup name=\"actors\">\n  " + object + "\n </objectgroup>\n";
  return tmx(s);
}

// What the game cannot show as meant is refused, naming the file, the place and what to do.
TEST(RpgkitMap, RefusesWhatTheGameCannotShowNamingThePlace) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    // Matched as a part of the error output, so a case can leave out the folder in front of the
    // file name or the end of a long message.
    const char* message;
  };
  std::vector<Case> cases;
  // Returns the shape and not the text, so a case can change more fields before calling tmx().
  auto with_ground = [](std::vector<uint32_t> gids) {
    TmxShape s;
    s.ground_data = "<data encoding=\"csv\">" + csv(gids) + "</data>";
    return s;
  };
  const std::string good = tmx(TmxShape());
  // Tiled keeps flips in the top bits of a gid: 0x80000002 is tile 2 flipped horizontally, and
  // 0x20000003 below is tile 3 with the diagonal flip that rotation uses.
  cases.push_back({"flip.tmx", tmx(with_ground({1, 0x80000002u, 3, 0, 10, 100})),
                   "flip.tmx:6: layer \"ground\" cell (1, 0): flipped or rotated tile"});
  cases.push_back({"rotate.tmx", tmx(with_ground({1, 2, 0x20000003u, 0, 10, 100})),
                   "rotate.tmx:6: layer \"ground\" cell (2, 0): flipped or rotated tile"});
  // 107 less 101 is 6, one past the last attribute. It is the sixth gid, index 5, which in a map
  // three cells wide is column 2, row 1.
  TmxShape attr6;
  attr6.attr_data = "<data encoding=\"csv\">0,101,102,103,104,107</data>";
  cases.push_back(
      {"attr6.tmx", tmx(attr6), "layer \"attr\" cell (2, 1): attribute 6 is not 0 to 5"});
  // 101 is the first gid of the attribute tileset, while the cells before it have already tied the
  // layer to "tiles".
  cases.push_back(
      {"mixed.tmx", tmx(with_ground({1, 2, 3, 0, 10, 101})),
       "mixed.tmx:6: layer \"ground\" cell (2, 1): gid 101 is a tile of tileset \"attrs.tsx\", "
       "but the layer already uses \"tiles\""});
  // To reach tile 256 the first tileset has to grow, so the second moves up to gid 1000. The
  // attribute cells are emptied because gids such as 101 would now belong to "tiles".
  TmxShape tile256 = with_ground({1, 2, 3, 0, 10, 256});
  tile256.attr_firstgid = 1000;
  tile256.tiles_count = 999;
  tile256.attr_data = "<data encoding=\"csv\">0,0,0,0,0,0</data>";
  cases.push_back({"tile256.tmx", tmx(tile256), "cell (2, 1): tile number 256 is not 0 to 255"});
  // 256 x 256 is 65536, one above the limit. The layers still hold six gids, yet the message has
  // to be about the size.
  TmxShape huge;
  huge.width = 256;
  huge.height = 256;
  cases.push_back({"huge.tmx", tmx(huge), "65536 cells, a .MAP holds at most 65535"});
  TmxShape infinite;
  infinite.map_extra = " infinite=\"1\"";
  cases.push_back(
      {"infinite.tmx", tmx(infinite), "infinite.tmx:2: infinite maps are not supported"});
  cases.push_back({"isometric.tmx", replaced(good, "orthogonal", "isometric"),
                   "isometric.tmx:2: only orthogonal maps are supported, not isometric"});
  // The closing ">" ties the match to the map tag, as the tileset tags go on after tileheight.
  cases.push_back(
      {"tiles32.tmx",
       replaced(good, "tilewidth=\"16\" tileheight=\"16\">", "tilewidth=\"32\" tileheight=\"32\">"),
       "tiles32.tmx: tiles of 32x32: the game's tiles are 16x16; set Tile Width and Tile Height to "
       "16"});
  // The map tag has the same sizes earlier in the text, so the tileset's name is part of the
  // search.
  cases.push_back({"sheet32.tmx",
                   replaced(good, "name=\"tiles\" tilewidth=\"16\" tileheight=\"16\"",
                            "name=\"tiles\" tilewidth=\"32\" tileheight=\"32\""),
                   "sheet32.tmx:3: tileset \"tiles\" has tiles of 32x32: the game's tiles are "
                   "16x16; cut its image into "
                   "16x16 tiles"});
  // This tileset is written out because its tile size stands only in its own file. No test writes
  // attrs.tsx, and maps that name it still have to build.
  dir.write("big.tsx",
            "<?xml version=\"1.0\"?>\n<tileset name=\"big\" tilewidth=\"16\" tileheight=\"32\" "
            "tilecount=\"6\"/>\n");
  cases.push_back({"external32.tmx", replaced(good, "source=\"attrs.tsx\"", "source=\"big.tsx\""),
                   "external32.tmx:4: tileset \"big.tsx\" has tiles of 16x32"});
  cases.push_back({"no attr.tmx", replaced(good, "name=\"attr\"", "name=\"walls\""),
                   "second tile layer \"walls\" (after \"ground\"); a map has one tile layer and "
                   "one named \"attr\""});
  // Emptying the data would leave the layer in place, so the whole element is cut out below.
  TmxShape only_ground;
  only_ground.attr_data = "";
  {
    std::string text = tmx(only_ground);
    const size_t from = text.find(" <layer id=\"2\"");
    // The search for the closing tag starts at the second layer, so it passes over the ground's.
    // The 9 is the eight characters of the tag and its line break.
    text.erase(from, text.find("</layer>", from) + 9 - from);
    cases.push_back({"attrless.tmx", text,
                     "attrless.tmx: no tile layer named \"attr\": without it every cell is free "
                     "to walk, the border and water too; add one"});
  }
  // The data is valid base64, so the name of the compression is what has to be refused.
  TmxShape zstd;
  zstd.ground_data = "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>";
  cases.push_back({"zstd.tmx", tmx(zstd), "compression \"zstd\" is not supported"});
  cases.push_back({"short.tmx", tmx(with_ground({1, 2, 3})), "holds 3 tiles, the map has 6 cells"});
  TmxShape long_zlib;
  // Seven gids for six cells: the surplus shows only once the data is unpacked.
  long_zlib.ground_data = base64_data({1, 2, 3, 0, 10, 100, 5}, "zlib");
  cases.push_back({"long.tmx", tmx(long_zlib), "holds more tiles than the map's 6 cells"});
  cases.push_back({"nameless.tmx", with_actor("<object id=\"4\" name=\"guard\" x=\"0\" y=\"0\"/>"),
                   "object 4 \"guard\": needs an int property \"number\""});
  // The name "2" serves as the number, so the first property found lacking is sprite_base.
  cases.push_back(
      {"no sprite.tmx",
       with_actor(
           "<object id=\"4\" name=\"2\" x=\"0\" y=\"0\"><properties><property name=\"direction\" "
           "type=\"int\" value=\"1\"/></properties></object>"),
       "no sprite.tmx:12: object 4 \"2\": needs an int property \"sprite_base\" (an actor has "
       "number, "
       "sprite_base, direction, move_mode, talk_mode)"});
  // sprite_base is lacking here too, but the message has to name the unknown property, which tells
  // the user where the typing error is.
  cases.push_back(
      {"typo.tmx",
       with_actor(
           "<object id=\"4\" name=\"2\" x=\"0\" y=\"0\"><properties><property name=\"talkmode\" "
           "type=\"int\" value=\"1\"/></properties></object>"),
       "object 4 \"2\": unknown property \"talkmode\" (an actor has number, sprite_base"});
  cases.push_back(
      {"direction4.tmx",
       with_actor("<object id=\"4\" name=\"2\" x=\"0\" y=\"0\">" + properties(0, 4, 0, 0) +
                  "</object>"),
       "object 4 \"2\": property \"direction\" = \"4\" is not a whole number from 0 to 3"});
  // 193 and, in the next case, -2 lie just outside the range on either side; -1 itself is a valid
  // value, used in the actors test above.
  cases.push_back(
      {"sprite193.tmx",
       with_actor("<object id=\"4\" name=\"2\" x=\"0\" y=\"0\">" + properties(193, 1, 0, 0) +
                  "</object>"),
       "object 4 \"2\": property \"sprite_base\" = \"193\" is not a whole number from -1 to 192"});
  cases.push_back({"sprite-2.tmx",
                   with_actor("<object id=\"4\" name=\"2\" x=\"0\" y=\"0\">" +
                              properties(-2, 1, 0, 0) + "</object>"),
                   "property \"sprite_base\" = \"-2\" is not a whole number from -1 to 192"});
  // The name is a number but lies above 199, so it does not count as one and the property is asked
  // for.
  cases.push_back({"number200.tmx",
                   with_actor("<object id=\"4\" name=\"200\" x=\"0\" y=\"0\">" +
                              properties(0, 1, 0, 0) + "</object>"),
                   "object 4 \"200\": needs an int property \"number\" (0 to 199)"});
  // 48 / 16 is column 3, the first one past columns 0 to 2.
  cases.push_back({"outside right.tmx",
                   with_actor("<object id=\"4\" name=\"2\" x=\"48\" y=\"0\">" +
                              properties(0, 1, 0, 0) + "</object>"),
                   "outside right.tmx:12: object 4 \"2\": its centre is in cell (3, 0), outside "
                   "the 3x2 map; move it "
                   "onto the map"});
  // A tile object's y is its bottom edge, so the centre is at 0 - 8 = -8. That has to round down
  // to row -1; cutting towards zero would give row 0 and accept the actor.
  cases.push_back(
      {"outside above.tmx",
       with_actor(
           "<object id=\"4\" name=\"2\" gid=\"5\" x=\"0\" y=\"0\" width=\"16\" height=\"16\">" +
           properties(0, 1, 0, 0) + "</object>"),
       "its centre is in cell (0, -1), outside the 3x2 map"});

  for (const Case& c : cases) {
    dir.write(c.name, c.text);
    const ToolRun run = run_rpgkit(dir, {"map", "build", dir.file(c.name), "-o",
                                         dir.file("OUT.MAP"), "--dat", dir.file("OUT.DAT")});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos)
        << c.name << ": " << run.stderr_text;
  }
}

// Export and build have to be exact inverses: a .MAP and a .DAT go out to Tiled's format and must
// come back byte for byte, with and without a tileset image.
TEST(RpgkitMap, ExportedTmxBuildsBackTheSameMapAndActors) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::string map(21, '\0');
  map += std::string("\x04\x00\x03\x00", 4);
  for (int i = 0; i < 12; ++i) map += char(i * 21);  // tiles 0..231, 0 = empty
  for (int i = 0; i < 12; ++i) map += char(i % 6);   // every attribute code
  dir.write("IN.MAP", map);
  // The second actor stands in the last cell of the 4 x 3 map and has sprite -1, the lowest value
  // allowed.
  dir.write("IN.DAT",
            "number col row sprite direction move talk\r\n0 1 1 0 1 0 0\r\n12 3 2 -1 3 1 2\r\n");
  // 32 x 48 pixels make only six tiles, while the map uses numbers up to 231, so numbers beyond
  // the image have to survive the trip as well.
  write_png_fixture(dir, "tiles.png", 32, 48, std::vector<uint8_t>(32 * 48, 1));
  // The round with the tileset has to come last, because the check after the loop reads the
  // out.tmx it leaves behind.
  for (const bool with_tileset : {false, true}) {
    std::vector<std::string> args = {
        "map", "export",           dir.file("IN.MAP"), "--dat", dir.file("IN.DAT"),
        "-o",  dir.file("out.tmx")};
    if (with_tileset) args.insert(args.end(), {"--tileset", dir.file("tiles.png")});
    expect_rpgkit_ok(dir, args);
    expect_rpgkit_ok(dir, {"map", "build", dir.file("out.tmx"), "-o", dir.file("OUT.MAP"), "--dat",
                           dir.file("OUT.DAT")});
    EXPECT_EQ(read_file(dir.file("OUT.MAP")), map) << with_tileset;
    EXPECT_EQ(read_file(dir.file("OUT.DAT")), read_file(dir.file("IN.DAT"))) << with_tileset;
  }
  // The image is named without its folder, as it lies beside the exported map.
  EXPECT_NE(read_file(dir.file("out.tmx")).find("<image source=\"tiles.png\""), std::string::npos);
}

}  // namespace
