// Malformed sources given to rpgkit: PNG images, Tiled maps in XML and JSON, GIMP palettes and
// UTF-8 scripts. Each is refused with status 1 and a message that names the file (or built as
// designed); none crashes the tool. A sweep cuts each small source at every byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/rpgkit_runner.h"

namespace {

using namespace rpgkit_test;

// The extension in name picks the rpgkit command (see build_args), and bytes is a std::string so
// that a source can hold NUL bytes. A non-null message is searched for anywhere in the error text,
// so a table entry can pin a line and column or just a phrase.
struct Source {
  const char* name;
  std::string bytes;
  const char* message;  // the message after "rpgkit ACTION: ", or its start; nullptr: it builds
};

// The arguments that build one source.
std::vector<std::string> build_args(const TempDir& dir, const std::string& name) {
  // Only the text after the last dot counts, so "deep groups.tmx" gives "tmx".
  const std::string ext = name.substr(name.rfind('.') + 1);
  const std::string in = dir.file(name);
  if (ext == "png") return {"fce", "build", in, "-o", dir.file("OUT.FCE")};
  if (ext == "gpl") return {"pal", "build", in, "-o", dir.file("OUT.PAL")};
  if (ext == "txt") return {"tlk", "build", in, "-o", dir.file("OUT.TLK")};
  // Any other extension, here .tmx and .tmj, is built as a map, which takes a second output path
  // for --dat. A new kind of source needs its own line above this one.
  return {"map", "build", in, "-o", dir.file("OUT.MAP"), "--dat", dir.file("OUT.DAT")};
}

// The action is the first argument: {"pal", "build", ...} gives "rpgkit pal: ", so args must not
// be empty.
std::string action_of(const std::vector<std::string>& args) { return "rpgkit " + args[0] + ": "; }

// Writes the source into dir, builds it with the command for its extension, then checks the status
// and the message. The checks are EXPECTs, so one failing source does not stop the rest of a
// table.
void expect_refused_naming_the_file(const TempDir& dir, const Source& source) {
  SCOPED_TRACE(source.name);
  dir.write(source.name, source.bytes);
  const std::vector<std::string> args = build_args(dir, source.name);
  const ToolRun run = run_rpgkit(dir, args);
  // A null message must leave here, because the find at the end cannot take a null pointer.
  if (!source.message) {
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    return;
  }
  EXPECT_EQ(run.status, 1) << run.stderr_text;
  // The expected start stops right after the path, since some messages go on with a line number
  // (":2:") and others directly with the text (": ").
  const std::string expected = action_of(args) + dir.file(source.name);
  // With position 0, rfind tries only the start of the text, which makes this a prefix test.
  EXPECT_EQ(run.stderr_text.rfind(expected, 0), 0u) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find(source.message), std::string::npos) << run.stderr_text;
}

// Every prefix either builds or is refused with a message that names the file.
void expect_every_cut_named(const TempDir& dir, const std::string& name, const std::string& whole) {
  // Lengths run from 0 to one byte short of the whole; the uncut source is the "good" entry of the
  // calling test's table. The same file is overwritten each time, and the tool is started once per
  // byte, so a longer source makes the sweep slower.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(name + " cut to " + std::to_string(length) + " bytes");
    dir.write(name, whole.substr(0, length));
    const std::vector<std::string> args = build_args(dir, name);
    const ToolRun run = run_rpgkit(dir, args);
    // An ASSERT leaves only this function: the first bad cut ends the sweep, and the calling test
    // goes on.
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << ": " << run.stderr_text;
    // A cut may build: GOOD_TMX without its last newline is still a complete document.
    if (run.status == 1) {
      ASSERT_EQ(run.stderr_text.rfind(action_of(args) + dir.file(name), 0), 0u) << run.stderr_text;
    }
  }
}

// PNG pieces for forging: chunks with their CRCs.
void append_be32(std::string& out, uint32_t value) {
  // Shifts of 24, 16, 8 and 0 put the highest byte first, as PNG stores its numbers; 2 becomes 00
  // 00 00 02.
  for (int shift = 24; shift >= 0; shift -= 8) out += char(value >> shift);
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone, while the CRC
// covers type and data, so an empty chunk such as IEND takes 4 + 4 + 0 + 4 = 12 bytes and IHDR
// with its 13 data bytes takes 25. The cuts in the PNG test rely on these sizes.
std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  append_be32(out, uint32_t(data.size()));
  out += type + data;
  append_be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>((type + data).data()),
                                  uInt(type.size() + data.size()))));
  return out;
}

// Packs raw as a zlib stream, the form IDAT data has. The buffer starts at the worst-case size;
// compress takes that capacity in size and leaves the real length there, to which the string is
// then shrunk.
std::string deflated(const std::string& raw) {
  std::string packed(compressBound(uLong(raw.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  packed.resize(size);
  return packed;
}

const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// A 2 x 2 indexed PNG of two colours, from its header fields, palette and pixel data.
std::string png(uint32_t width = 2, uint8_t depth = 8,
                const std::string& idat = deflated(std::string("\0\0\1\0\1\0", 6)),
                bool with_iend = true) {
  // The default pixel data is two rows of three bytes, a filter byte of 0 and two palette indexes:
  // 0 1, then 1 0. The fields are not checked against each other, and each chunk gets a correct
  // CRC, so a forged field is met as such and not as a damaged chunk.
  std::string header;
  append_be32(header, width);
  append_be32(header, 2);
  // After the depth come colour type 3 (indexed), then compression, filter and interlace methods
  // of 0. With width and height that makes the 13 bytes of IHDR.
  header += std::string(1, char(depth)) + std::string("\x03\x00\x00\x00", 4);
  // The palette needs an explicit length of 6, two colours of three bytes, because it begins with
  // NUL bytes that would end a C string.
  std::string file = PNG_SIGNATURE + chunk("IHDR", header) +
                     chunk("PLTE", std::string("\0\0\0\xff\xff\xff", 6)) + chunk("IDAT", idat);
  return with_iend ? file + chunk("IEND", "") : file;
}

// Damages one part of a good image at a time, then sweeps all its cuts, then names a file that
// does not exist.
TEST(BadSources, MalformedPngImagesAreRefusedNamingTheFile) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  const std::string good = png();
  std::string bad_crc = good;
  // IEND is 12 bytes long, so 12 + 1 from the end is the last byte of the IDAT chunk.
  const size_t idat_crc = bad_crc.size() - 12 - 1;  // the last CRC byte before IEND
  bad_crc[idat_crc] = char(bad_crc[idat_crc] ^ 0xFF);
  // Cut positions are sums of chunk parts: 8 + 8 + 6 is the signature, the length and type of IHDR
  // and 6 of its 13 data bytes; 8 + 25 ends right after IHDR; taking off 12 + 6 removes IEND, the
  // IDAT CRC and two bytes of pixel data. PNG allows no depth of 16 for indexed images, and
  // 0x7FFFFFFF is the largest width the format can state.
  const Source sources[] = {
      {"good.png", good, nullptr},
      {"empty.png", "", "not a PNG file"},
      {"signature.png", good.substr(0, 5), "not a PNG file"},
      {"header cut.png", good.substr(0, 8 + 8 + 6), ""},
      {"no pixels.png", good.substr(0, 8 + 25), ""},
      {"pixels cut.png", png().substr(0, good.size() - 12 - 6), ""},
      {"no end.png", png(2, 8, deflated(std::string("\0\0\1\0\1\0", 6)), false), ""},
      {"bad crc.png", bad_crc, "IDAT"},
      {"bad deflate.png", png(2, 8, std::string("\x78\x9c\xff\xff\xff\xff", 6)), "IDAT"},
      {"zero width.png", png(0), "Invalid IHDR data"},
      {"depth 16.png", png(2, 16), "Invalid IHDR data"},
      {"huge.png", png(0x7FFFFFFF), ""},
  };
  for (const Source& source : sources) expect_refused_naming_the_file(dir, source);
  expect_every_cut_named(dir, "cut.png", good);
  // none.png is never written to dir, so opening it fails, and here the whole message is compared,
  // not just its start.
  const ToolRun missing =
      run_rpgkit(dir, {"fce", "build", dir.file("none.png"), "-o", dir.file("OUT.FCE")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.stderr_text,
            "rpgkit fce: " + dir.file("none.png") + ": cannot open (No such file or directory)\n");
}

const std::string GOOD_TMX =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
    "tileheight=\"16\">\n"
    " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"100\" "
    "columns=\"10\"/>\n"
    " <tileset firstgid=\"101\" source=\"attrs.tsx\"/>\n"
    " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\">\n"
    "  <data encoding=\"csv\">1,2,3,0,10,100</data>\n"
    " </layer>\n"
    " <layer id=\"2\" name=\"attr\" width=\"3\" height=\"2\">\n"
    "  <data encoding=\"csv\">101,101,101,101,101,101</data>\n"
    " </layer>\n"
    "</map>\n";

// Changes only the first match, so "</layer>" in GOOD_TMX means the end of the ground layer. A
// missing from fails the test, since otherwise an edit of the good text could leave a case running
// on an undamaged source.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// With depth 2, "<a>" and "</a>" around an empty middle give "<a><a></a></a>". The opening and
// closing parts always balance, so depth is the only thing out of the ordinary.
std::string nested(const std::string& open, const std::string& middle, const std::string& close,
                   int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += middle;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(BadSources, MalformedTiledXmlMapsAreRefusedNamingTheFileAndLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The trailing tilewidth ties the match to <map>; the layers have the same width and height but
  // no such attribute after them.
  const std::string map_size = "width=\"3\" height=\"2\" tilewidth";
  const std::string ground = "1,2,3,0,10,100";
  const std::string csv_data = "<data encoding=\"csv\">" + ground + "</data>";
  const Source sources[] = {
      {"good.tmx", GOOD_TMX, nullptr},
      {"empty.tmx", "", "not a Tiled map: not XML"},
      {"text.tmx", "hello world\n", "text.tmx:1: not a Tiled map: Start tag expected"},
      {"cut.tmx", GOOD_TMX.substr(0, GOOD_TMX.size() / 2),
       "cut.tmx:4: not a Tiled map: Premature end of data"},
      {"unclosed.tmx", replaced(GOOD_TMX, "</map>\n", ""),
       "not a Tiled map: Premature end of data in tag map"},
      {"mismatch.tmx", replaced(GOOD_TMX, "</layer>", "</lay>"),
       "mismatch.tmx:7: not a Tiled map: Opening and ending tag mismatch"},
      {"entity.tmx", replaced(GOOD_TMX, "\"ground\"", "\"&bogus;\""),
       "entity.tmx:5: not a Tiled map: Entity 'bogus' not defined"},
      {"nul.tmx", replaced(GOOD_TMX, "\"ground\"", std::string("\"gro\0und\"", 9)),
       "not a Tiled map"},
      {"deep.tmx",
       "<?xml version=\"1.0\"?>\n<map>" + nested("<a>", "", "</a>", 100000) + "</map>\n",
       "deep.tmx:2: not a Tiled map: Excessive depth in document"},
      {"deep groups.tmx",
       replaced(GOOD_TMX, " <layer id=\"1\"",
                nested("<group>", "", "</group>", 65) + " <layer id=\"1\""),
       "deep groups.tmx:5: group layers nested more than 64 deep"},
      {"deep groups within limits.tmx",
       replaced(GOOD_TMX, " <layer id=\"1\"",
                nested("<group>", "", "</group>", 64) + " <layer id=\"1\""),
       nullptr},
      {"word width.tmx", replaced(GOOD_TMX, map_size, "width=\"three\" height=\"2\" tilewidth"),
       "word width.tmx:2: <map> attribute width must be a whole number of at least 0"},
      {"negative width.tmx", replaced(GOOD_TMX, map_size, "width=\"-3\" height=\"2\" tilewidth"),
       "negative width.tmx:2: <map> attribute width must be a whole number"},
      {"no width.tmx", replaced(GOOD_TMX, map_size, "height=\"2\" tilewidth"),
       "no width.tmx:2: <map> attribute width"},
      {"word gid.tmx", replaced(GOOD_TMX, ground, "1,2,x,0,10,100"),
       "word gid.tmx:6: layer data: \"x\" is not a tile gid (cell (2, 0))"},
      {"word gid in row 2.tmx", replaced(GOOD_TMX, ground, "\n1,2,3,\n0,1O,100\n"),
       "word gid in row 2.tmx:8: layer data: \"1O\" is not a tile gid (cell (1, 1))"},
      {"negative gid.tmx", replaced(GOOD_TMX, ground, "1,2,-3,0,10,100"),
       "layer data: \"-3\" is not a tile gid"},
      {"huge gid.tmx", replaced(GOOD_TMX, ground, "1,2,99999999999999999999,0,10,100"),
       "layer data: \"99999999999999999999\" is not a tile gid"},
      {"bad base64.tmx", replaced(GOOD_TMX, csv_data, "<data encoding=\"base64\">!!!!</data>"),
       "bad base64.tmx:6: layer data is not valid base64"},
      {"bad zlib.tmx",
       replaced(GOOD_TMX, csv_data,
                "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>"),
       "bad zlib.tmx:6: layer data does not decompress (zlib)"},
  };
  for (const Source& source : sources) expect_refused_naming_the_file(dir, source);
  expect_every_cut_named(dir, "cut.tmx", GOOD_TMX);
}

const std::string GOOD_TMJ =
    R"({"type":"map","orientation":"orthogonal","infinite":false,"width":3,"height":2,"tilewidth":16,)"
    R"("tileheight":16,"tilesets":[{"firstgid":1,"name":"tiles"},{"firstgid":101,"source":"attrs.tsj"}],)"
    R"("layers":[{"type":"tilelayer","name":"ground","width":3,"height":2,"data":[1,2,3,0,10,100]},)"
    R"({"type":"tilelayer","name":"attr","width":3,"height":2,"data":[101,101,101,101,101,101]}]})";

TEST(BadSources, MalformedTiledJsonMapsAreRefusedNamingTheFile) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // Ends in "tilewidth" to match the map's own size; in the layers "data" follows the height.
  const std::string map_size = R"("width":3,"height":2,"tilewidth")";
  // The root object and its layers array are two levels, so 65 groups reach 2 + 65 * 2 = 132,
  // below the JSON limit of 144, and meet the group limit first. With "width" given twice the
  // later 300 counts, and the ground layer no longer fits. 1e400 is too large for a double.
  const Source sources[] = {
      {"good.tmj", GOOD_TMJ, nullptr},
      {"empty.tmj", "", "empty.tmj:1: not a Tiled JSON map: invalid JSON"},
      {"text.tmj", "hello", "text.tmj:1: not a Tiled JSON map: invalid JSON"},
      {"cut.tmj", GOOD_TMJ.substr(0, GOOD_TMJ.size() / 2), "not a Tiled JSON map: invalid JSON"},
      {"trailing.tmj", GOOD_TMJ + " garbage", "not a Tiled JSON map: invalid JSON"},
      {"bad escape.tmj", replaced(GOOD_TMJ, "\"ground\"", "\"gro\\uZZZZund\""), "invalid JSON"},
      {"control byte.tmj", replaced(GOOD_TMJ, "\"ground\"", "\"gro\x01und\""), "invalid JSON"},
      {"deep arrays.tmj", nested("[", "", "]", 100000),
       "deep arrays.tmj: not a Tiled JSON map: nested more than 144 levels deep"},
      {"deep objects.tmj", nested("{\"a\":", "1", "}", 100000), "nested more than 144 levels"},
      {"deep property.tmj",
       replaced(GOOD_TMJ, "\"layers\":[",
                "\"properties\":[{\"name\":\"p\",\"value\":" + nested("[", "", "]", 145) +
                    "}],\"layers\":["),
       "nested more than 144 levels"},
      // Each group is two levels of JSON, so these stop at the groups' own limit of 64.
      {"deep groups.tmj",
       replaced(GOOD_TMJ, "\"layers\":[",
                "\"layers\":[" + nested("{\"type\":\"group\",\"layers\":[", "", "]}", 65) + ","),
       "deep groups.tmj: group layers nested more than 64 deep"},
      {"deep groups within limits.tmj",
       replaced(GOOD_TMJ, "\"layers\":[",
                "\"layers\":[" + nested("{\"type\":\"group\",\"layers\":[", "", "]}", 64) + ","),
       nullptr},
      {"50000 deep groups.tmj", nested("{\"type\":\"group\",\"layers\":[", "", "]}", 50000),
       "nested more than 144 levels"},
      {"text width.tmj", replaced(GOOD_TMJ, map_size, R"("width":"3","height":2,"tilewidth")"),
       "the map needs \"width\" as a whole number of at least 0"},
      {"negative width.tmj", replaced(GOOD_TMJ, map_size, R"("width":-3,"height":2,"tilewidth")"),
       "the map needs \"width\" as a whole number of at least 0"},
      {"fraction width.tmj", replaced(GOOD_TMJ, map_size, R"("width":3.5,"height":2,"tilewidth")"),
       "the map needs \"width\" as a whole number of at least 0"},
      {"width twice.tmj",
       replaced(GOOD_TMJ, map_size, R"("width":3,"width":300,"height":2,"tilewidth")"),
       "layer \"ground\" is not the size of the map"},
      {"no data.tmj", replaced(GOOD_TMJ, "\"data\":[1,", "\"dat\":[1,"),
       "layer \"ground\" has no data"},
      {"negative gid.tmj", replaced(GOOD_TMJ, "[1,2,3,", "[1,2,-3,"),
       "data holds a value that is not a tile gid"},
      {"huge gid.tmj", replaced(GOOD_TMJ, "[1,2,3,", "[1,2,999999999999999999999999999,"),
       "data holds a value that is not a tile gid"},
      {"huge width.tmj", replaced(GOOD_TMJ, map_size, R"("width":1e400,"height":2,"tilewidth")"),
       "not a Tiled JSON map: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
  };
  for (const Source& source : sources) expect_refused_naming_the_file(dir, source);
  expect_every_cut_named(dir, "cut.tmj", GOOD_TMJ);
}

TEST(BadSources, MalformedPalettesAreRefusedNamingTheFileAndLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The NUL source is split into two literals because "\03" would be read as one octal escape. Its
  // 20 bytes are 13 for the header line, 4 up to and including the NUL, and 3 for "3 c".
  const Source sources[] = {
      {"empty.gpl", "", "empty.gpl: empty file, not a GIMP palette"},
      // No colours: every entry black, as for any palette of fewer than 256.
      {"header only.gpl", "GIMP Palette\n", nullptr},
      {"negative.gpl", "GIMP Palette\n-1 0 0 black\n",
       "negative.gpl:2: expected \"R G B name\" with values 0 to 255"},
      {"cut.gpl", "GIMP Palette\n10 20", "cut.gpl:2: expected \"R G B name\""},
      {"nul.gpl",
       std::string("GIMP Palette\n1 2\0"
                   "3 c\n",
                   20),
       "nul.gpl:2: expected \"R G B name\""},
      {"long name.gpl", "GIMP Palette\n1 2 3 " + std::string(100000, 'x') + "\n", nullptr},
  };
  for (const Source& source : sources) expect_refused_naming_the_file(dir, source);
}

TEST(BadSources, MalformedUtf8ScriptsAreRefusedNamingTheFileAndLine) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  const Source sources[] = {
      {"cut sequence.txt", "##0\nhi \xED\x95", "cut sequence.txt:2:4: not valid UTF-8"},
      {"overlong.txt", "##0\nhi \xC0\xAF\n", "overlong.txt:2:4: not valid UTF-8"},
      {"surrogate.txt", "##0\nhi \xED\xA0\x80\n", "surrogate.txt:2:4: not valid UTF-8"},
      {"lone continuation.txt", "##0\nhi \x80\n", "lone continuation.txt:2:4: not valid UTF-8"},
      {"beyond unicode.txt", "##0\nhi \xF4\x90\x80\x80\n",
       "beyond unicode.txt:2:4: not valid UTF-8"},
      {"nul.txt", std::string("##0\nhi\0there\n", 13), "nul.txt:2:3: NUL character"},
      {"empty.txt", "", nullptr},
  };
  for (const Source& source : sources) expect_refused_naming_the_file(dir, source);
}

}  // namespace
