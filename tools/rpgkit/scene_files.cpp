/*
 * Converts a scene's tile map and actor list between memory and the bytes of the .MAP and .DAT
 * files. The encoders write what they are given without checking it, while decode_map refuses
 * sizes the format cannot hold and decode_actors simply stops at the first thing that is not a
 * number. The two directions share one layout, so a change to an encoder needs the same change in
 * its decoder.
 */
#include "scene_files.h"

#include <cctype>
#include <cstdlib>

#include "cli.h"
#include "tool_files.h"
#include "video/frames.h"
#include "world/map.h"

namespace {

// An 80-byte buffer holds 79 characters and the closing zero.
constexpr size_t DAT_FIRST_LINE_BYTES = 79;
const char* const DAT_COMMENT = "number col row sprite direction move talk";

}  // namespace

std::string small_map_fault(int width, int height) {
  // Rounds up, so a partly visible cell counts as a whole one: 100 pixels in cells of 16 would
  // need (100 + 15) / 16 = 7.
  const int columns = (FRAME_WIDTH + CELL_SIZE - 1) / CELL_SIZE;
  const int rows = (FRAME_HEIGHT + CELL_SIZE - 1) / CELL_SIZE;
  if (width >= columns && height >= rows) return "";
  return "map of " + std::to_string(width) + " x " + std::to_string(height) +
         " cells, smaller than the screen (" + std::to_string(columns) + " x " +
         std::to_string(rows) +
         " cells): the picture is black beyond its edges; make it at least " +
         std::to_string(columns) + " x " + std::to_string(rows);
}

// Expects tiles and attrs to hold width x height bytes each and both sides to fit 16 bits, since
// the casts would cut a larger side without a word.
std::vector<uint8_t> encode_map(const SceneMap& map) {
  std::vector<uint8_t> out(MAP_HEADER_BYTES, 0);
  append_u16(out, uint16_t(map.width));
  append_u16(out, uint16_t(map.height));
  out.insert(out.end(), map.tiles.begin(), map.tiles.end());
  out.insert(out.end(), map.attrs.begin(), map.attrs.end());
  return out;
}

SceneMap decode_map(const std::vector<uint8_t>& bytes, const std::string& file) {
  // The 4 bytes are the two 16-bit sides, which must be there before they are read.
  if (bytes.size() < MAP_HEADER_BYTES + 4) fail(file, "too short for a map");
  SceneMap map;
  const unsigned stored_width = u16_at(bytes, MAP_HEADER_BYTES);
  const unsigned stored_height = u16_at(bytes, MAP_HEADER_BYTES + 2);
  // The game reads the sides as signed numbers: 65535 is -1 to it, but the file says 65535.
  if (stored_width > 0x7FFF || stored_height > 0x7FFF)
    fail(file, "map size " + std::to_string(stored_width) + "x" + std::to_string(stored_height) +
                   " is more than 32767 a side: the sides are signed 16-bit numbers");
  map.width = int(stored_width);
  map.height = int(stored_height);
  const long cells = long(map.width) * map.height;
  // 255 x 257 is 65535 cells and passes; 256 x 256 is 65536 and is refused.
  if (map.width < 1 || map.height < 1 || cells > 65535)
    fail(file, "map size " + std::to_string(map.width) + "x" + std::to_string(map.height) +
                   " is not 1 to 65535 cells");
  const size_t start = MAP_HEADER_BYTES + 4;
  // One byte of tile and one of attribute per cell; bytes after them are ignored.
  if (bytes.size() < start + 2 * size_t(cells)) fail(file, "shorter than its width and height say");
  map.tiles.assign(bytes.begin() + long(start), bytes.begin() + long(start) + cells);
  map.attrs.assign(bytes.begin() + long(start) + cells, bytes.begin() + long(start) + 2 * cells);
  return map;
}

std::string encode_actors(const std::vector<ActorRecord>& actors) {
  // DOS text, as the game's other text files.
  std::string text = std::string(DAT_COMMENT) + "\r\n";
  for (const ActorRecord& a : actors) {
    for (long v : {a.number, a.col, a.row, a.sprite_base, a.direction, a.move_mode, a.talk_mode}) {
      text += std::to_string(v);
      text += ' ';
    }
    // Overwrites the blank left after the last number, so the line ends in CR LF with no blank
    // before it.
    text.back() = '\r';
    text += '\n';
  }
  return text;
}

std::vector<ActorRecord> decode_actors(const std::string& text) {
  std::string data;
  for (char c : text) {
    if (c != '\r') data += c;  // text mode drops carriage returns
  }
  // The game reads the first line through an 80-byte buffer: a longer line goes on as data.
  size_t at = 0;
  while (at < data.size() && at < DAT_FIRST_LINE_BYTES && data[at] != '\n') ++at;
  if (at < data.size() && data[at] == '\n') ++at;
  std::vector<ActorRecord> actors;
  const char* cursor = data.c_str() + at;
  for (;;) {
    long v[7];
    for (long& value : v) {
      char* end = nullptr;
      // strtol skips line feeds like blanks, so a record may run over several lines.
      value = std::strtol(cursor, &end, 10);
      // No digits were found, which is also what happens at the end of the text. A group begun but
      // not finished is dropped.
      if (end == cursor) return actors;
      cursor = end;
    }
    actors.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  }
}
