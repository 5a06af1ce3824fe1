/*
 * Loads a scene's map and actors through the game's loaders into the game's global arrays, then
 * tests those arrays. The order matters: the map comes first, then the cells "#move" commands
 * name, and last the actors, whose checks need both. The actor file is read twice, once by the
 * loader for the final state of the actors, and once as raw bytes for what that state no longer
 * shows, line numbers and repeated records. A map that fails to load is left with width 0, which
 * the later steps take as "no map" and skip their cell tests.
 */
#include "check_scene.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "check_reach.h"
#include "check_startup.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "platform/dos_text.h"
#include "scene_files.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/wandering.h"

namespace {

// A record is complete at its seventh number, however the numbers are spread over lines.
constexpr int RECORD_NUMBERS = 7;
constexpr int DAT_FIRST_LINE_BUFFER = 80;  // the game skips the first line through this buffer
constexpr char DOS_END_OF_FILE = 0x1A;
// Images are numbered from the actor's sprite base on without gaps, so base 16 needs images 16 to
// 23.
constexpr int IMAGES_PER_ACTOR = 8;
// A sprite base of -1 exempts an actor from the solid-cell and image-range checks.
constexpr int16_t NOT_DRAWN = -1;
const char* const SPRITE_FILE = "SPRITE.SPR";
constexpr int16_t TALKS_ON_SPACE = 0;
constexpr int16_t TALKS_AT_A_TOUCH = 1;

// Keeps just enough to tie an actor number to a place in the file; the record's other six numbers
// are taken from the loaded actors array instead.
struct DatRecord {
  int line;  // where its first number stands
  int16_t number;
};

// At most one of stop_line and partial_numbers is set: a stop returns before the unfinished record
// is counted.
struct DatReading {
  std::vector<DatRecord> records;
  int stop_line = 0;        // where a record that is not seven numbers ends the reading; 0: none
  int partial_numbers = 0;  // numbers of an unfinished record at the end of the file
  int partial_line = 0;     // where that record begins
  bool long_first_line = false;
  bool stop_at_nul = false;  // the reading stopped at a 0x00 byte
};

// The records as the game's reader takes them, with the line each begins on. The reader drops
// carriage returns and stops at 0x1A; the first line is skipped through an 80-byte buffer. Then
// a number never spans a line break, and a failed number stops short of the end of its line,
// whose line feed is still unread. Lines are kept as strings, so a 0x00 byte stops the reading
// as it does the game's.
DatReading read_records(const std::string& bytes) {
  DatReading reading;
  std::string text;
  for (char c : bytes) {
    if (c == DOS_END_OF_FILE) break;
    if (c != '\r') text += c;
  }
  const size_t first_break = text.find('\n');
  // The buffer holds 79 characters and a terminator, so a line feed at index 78 still ends the
  // first line, while one at index 79 does not. With no line feed, find gives npos, which fails
  // the test too.
  const bool first_ended = first_break < size_t(DAT_FIRST_LINE_BUFFER - 1);
  size_t at =
      first_ended ? first_break + 1 : std::min(text.size(), size_t(DAT_FIRST_LINE_BUFFER - 1));
  reading.long_first_line = !first_ended && at < text.size();
  int line = first_ended ? 2 : 1;
  // The count lives outside the line loop, so a record begun on one line can be finished on the
  // next.
  int pending = 0;
  int record_line = 0;
  int16_t record_number = 0;
  for (; at < text.size(); ++line) {
    // Takes the line with its line feed. On a last line without one, npos is cut down to size - 1,
    // and adding 1 gives the end of the text.
    const size_t line_end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string line_text = text.substr(at, line_end - at);
    at = line_end;
    DosTextFile numbers;
    numbers.open_bytes(line_text);
    int value;
    while (numbers.read_int(value)) {
      if (pending == 0) {
        record_line = line;
        // The number is narrowed to 16 bits, so 65536 is filed as actor 0.
        record_number = int16_t(value);
      }
      if (++pending == RECORD_NUMBERS) {
        reading.records.push_back({record_line, record_number});
        pending = 0;
      }
    }
    // Numbers ran out before the line did, so something in it is not a number. Records completed
    // before this point are kept.
    if (!numbers.at_end()) {
      reading.stop_line = line;
      // Finds the first character that cannot belong to blanks or a number, to tell a 0x00 byte
      // from other text. A stop caused by a lone sign finds nothing and counts as "not a number".
      const size_t stop = line_text.find_first_not_of(" \t\n\v\f0123456789+-");
      reading.stop_at_nul = stop != std::string::npos && line_text[stop] == '\0';
      return reading;
    }
  }
  reading.partial_numbers = pending;
  // Means something only when numbers are pending; otherwise it is the line of the last complete
  // record, or 0.
  reading.partial_line = record_line;
  return reading;
}

std::string cell_text(long col, long row) {
  std::string text = "(";
  text += std::to_string(col) + ", " + std::to_string(row);
  return text + ")";
}

// Tile numbers beyond TILE.SPR draw nothing; codes 3 and 4 lay the next image over characters.
void check_tile_numbers(const std::string& file, CheckReport& report) {
  if (!tile_bank_loaded()) return;
  long beyond = 0, overlay_beyond = 0;
  std::string first, first_overlay;
  // Cells are stored row by row: with a width of 20, index 45 is cell (5, 2). A map of size 0 runs
  // no pass.
  for (long i = 0; i < long(map_width) * map_height; ++i) {
    const int tile = tile_layer[i];
    const int attr = attr_layer[i];
    const std::string cell = cell_text(i % map_width, i / map_width);
    // A tile number equal to the count is still valid: with 100 tiles, 100 passes and 101 is
    // reported. The counter is stepped only when the first test holds, and its old value 0 marks
    // the cell to quote.
    if (tile > tile_count && beyond++ == 0) first = cell + " has tile " + std::to_string(tile);
    const bool overlay = attr == ATTR_BEHIND_OVERLAY || attr == ATTR_UNDER_OVERLAY;
    // The overlay uses the next tile number, so with 100 tiles a cell with tile 100 passes the
    // test above and is still reported here.
    if (overlay && tile + 1 > tile_count && overlay_beyond++ == 0)
      first_overlay = cell + " has attribute " + std::to_string(attr) + ", which lays tile " +
                      std::to_string(tile + 1) + " over characters";
  }
  const std::string bank = "TILE.SPR holds " + std::to_string(tile_count) + " tiles";
  if (beyond)
    report.warn(file, 0,
                "cell " + first + ", and " + bank + ": nothing is drawn there (" +
                    std::to_string(beyond) + " cell" + (beyond == 1 ? "" : "s") + " in all)");
  if (overlay_beyond)
    report.warn(file, 0,
                "cell " + first_overlay + ", and " + bank + ": no overlay is drawn (" +
                    std::to_string(overlay_beyond) + " cell" + (overlay_beyond == 1 ? "" : "s") +
                    " in all)");
}

// Leaves the map in the global layers for the checks that follow, so it has to run before them.
void check_map(const std::string& scene, CheckReport& report) {
  const std::string name = scene_file(scene, ".MAP");
  if (!load_map_file(name.c_str())) {
    report.warn(shown_path(name), 0, "the game refuses it: " + last_load_error());
    // Zero size keeps the later checks from testing actors and moves against whatever the layers
    // hold after the failed load.
    map_width = map_height = 0;
    return;
  }
  const std::string small = small_map_fault(map_width, map_height);
  if (!small.empty()) report.warn(shown_path(name), 0, small);
  check_tile_numbers(shown_path(name), report);
}

void check_reading(const std::string& file, const DatReading& reading, CheckReport& report) {
  if (reading.long_first_line)
    report.warn(file, 1,
                "first line longer than 79 bytes: the game reads the rest of it as actor numbers");
  if (reading.stop_line)
    report.warn(file, reading.stop_line,
                std::string(reading.stop_at_nul ? "byte 0x00" : "not a number") +
                    " where an actor record goes on: the game stops reading actors here, and the "
                    "rest of the file is "
                    "ignored");
  if (reading.partial_numbers)
    report.warn(file, reading.partial_line,
                "the file ends inside a record of " + std::to_string(reading.partial_numbers) +
                    " numbers (7 expected): the game does not place it");
}

std::string actor_name(int16_t n) { return "actor " + std::to_string(n); }

// Judges the loaded state of the actor, so it needs load_actor_file to have succeeded and a number
// within the array. The record serves for its number and for the line to report.
void check_actor(const std::string& file, const DatRecord& record, const std::string& scene,
                 const Script& script, CheckReport& report) {
  const int16_t n = record.number;
  const Actor& actor = actors[n];
  const int line = record.line;
  const int16_t col = int16_t(actor.x / CELL_SIZE);
  const int16_t row = int16_t(actor.y / CELL_SIZE);
  uint8_t tile = 0;
  uint8_t attr = 0;
  if (map_width > 0) {
    // The pixel position is tested for negatives itself, because division rounds towards zero: x =
    // -1 would give column 0 and pass for a cell on the map.
    if (actor.x < 0 || actor.y < 0 || !map_cell(col, row, &tile, &attr)) {
      report.warn(file, line,
                  actor_name(n) + " stands outside the " + std::to_string(map_width) + " x " +
                      std::to_string(map_height) + " map");
    } else if (attr == ATTR_SOLID && actor.sprite_base != NOT_DRAWN) {
      report.warn(file, line,
                  actor_name(n) + " stands on a solid cell (" + std::to_string(col) + ", " +
                      std::to_string(row) + ")");
    }
  }
  if (actor.direction < DIR_UP || actor.direction > DIR_RIGHT)
    report.warn(file, line,
                actor_name(n) + ": direction " + std::to_string(actor.direction) + " is not 0..3");
  // With 40 images, base 32 needs 32 to 39 and passes; base 33 would need image 40 and is
  // reported.
  if (sprite_bank_loaded() && actor.sprite_base != NOT_DRAWN &&
      (actor.sprite_base < 0 || actor.sprite_base + IMAGES_PER_ACTOR > sprite_count))
    report.warn(file, line,
                actor_name(n) + ": sprite base " + std::to_string(actor.sprite_base) +
                    " needs images " + std::to_string(actor.sprite_base) + ".." +
                    std::to_string(actor.sprite_base + IMAGES_PER_ACTOR - 1) + ", and " +
                    SPRITE_FILE + " holds " + std::to_string(sprite_count));
  if (n == 0) return;  // the player is never talked to
  if (actor.talk_mode != TALKS_ON_SPACE && actor.talk_mode != TALKS_AT_A_TOUCH) {
    // A note rather than a warning, since an actor may be meant to stay silent.
    report.note(file, line,
                actor_name(n) + ": talk mode " + std::to_string(actor.talk_mode) +
                    " never talks (0 talks on Space, 1 at a touch)");
  } else if (!script.sections.count(n)) {
    report.warn(file, line,
                actor_name(n) + " talks (talk mode " + std::to_string(actor.talk_mode) + "), but " +
                    scene + ".TLK has no section " + std::to_string(n) +
                    (actor.talk_mode == TALKS_AT_A_TOUCH ? ": bumping into it does nothing"
                                                         : ": Space does nothing"));
  }
}

// Actors that would talk, yet no step of the player ever touches them.
void check_reach(const std::string& file, const std::map<int16_t, const DatRecord*>& placed,
                 const Script& script, const std::vector<std::pair<int16_t, int16_t>>& start_cells,
                 CheckReport& report) {
  // Without a map or a player there is nowhere to walk from, and both cases have been reported
  // already.
  if (map_width <= 0 || !placed.count(0)) return;
  const std::set<int16_t> touched = touchable_actors(start_cells);
  for (const auto& [n, record] : placed) {
    const Actor& actor = actors[n];
    const bool talks = actor.talk_mode == TALKS_ON_SPACE || actor.talk_mode == TALKS_AT_A_TOUCH;
    // A wandering actor does not stay at the cell it was loaded on, so its reach cannot be judged
    // from there. One without a section was already reported by check_actor.
    if (n == 0 || !talks || actor.move_mode == MOVE_MODE_WANDERS || !script.sections.count(n) ||
        touched.count(n))
      continue;
    report.warn(file, record->line,
                actor_name(n) + " (talk mode " + std::to_string(actor.talk_mode) +
                    ") is never touched: no place the player can walk to is beside it, so it never "
                    "talks. The player "
                    "touches it from a cell it can enter in the same row, or from just above or "
                    "below; a wall cell "
                    "between them blocks the step before the touch");
  }
}

void check_actors(const std::string& scene, const Script& script,
                  const std::vector<std::pair<int16_t, int16_t>>& start_cells,
                  CheckReport& report) {
  const std::string name = scene_file(scene, ".DAT");
  const std::string file = shown_path(name);
  // Fills the global actors array that check_actor and check_reach read; after a failure nothing
  // in it may be judged.
  if (!load_actor_file(name.c_str())) {
    report.warn(file, 0, "the game cannot read it: " + last_load_error());
    return;
  }
  std::string bytes;
  if (read_data_file(name.c_str(), DOS_TEXT_LIMIT, bytes))
    check_end_of_file_byte(bytes, file, report);
  const DatReading reading = read_records(bytes);
  check_reading(file, reading, report);
  // The later record of a number wins; the earlier ones are checked only for their number.
  std::map<int16_t, const DatRecord*> placed;
  for (const DatRecord& record : reading.records) {
    const int16_t n = record.number;
    if (n < 0 || n >= ACTOR_CAPACITY) {
      report.warn(file, record.line,
                  "actor number " + std::to_string(n) + " is not 0.." +
                      std::to_string(ACTOR_CAPACITY - 1) + ": the game ignores the record");
      continue;
    }
    auto earlier = placed.find(n);
    if (earlier != placed.end())
      report.warn(file, record.line,
                  actor_name(n) + " is placed again: this record replaces the one at line " +
                      std::to_string(earlier->second->line));
    placed[n] = &record;
  }
  if (!placed.count(0))
    report.warn(file, 0,
                "no record for actor 0: the player is not placed, not drawn, and the camera does "
                "not follow it");
  // Runs after all records are seen, so each actor is checked once, against the record that won.
  for (const auto& [n, record] : placed) check_actor(file, *record, scene, script, report);
  check_reach(file, placed, script, start_cells, report);
}

// A "move " puts the player where it says, on the map or not, into a wall or not.
bool check_move_target(const std::string& scene, const PlayerPlacement& move, CheckReport& report) {
  if (map_width <= 0) return false;
  const std::string command =
      "#move " + std::to_string(move.col) + "," + std::to_string(move.row) + " puts the player ";
  uint8_t tile = 0, attr = 0;
  if (move.col < 0 || move.row < 0 || !map_cell(move.col, move.row, &tile, &attr)) {
    report.warn(move.file, move.line,
                command + "outside the " + std::to_string(map_width) + " x " +
                    std::to_string(map_height) + " map of " + scene +
                    ", where it is not drawn; give a cell from (0, 0) to (" +
                    std::to_string(map_width - 1) + ", " + std::to_string(map_height - 1) + ")");
    return false;
  }
  if (attr == ATTR_SOLID) {
    report.warn(move.file, move.line,
                command + "on a solid cell (attribute 1) of " + scene +
                    ": it cannot step off it; give a free cell");
    return false;
  }
  return true;
}

}  // namespace

void check_scene_files(const std::string& scene, const Script& script,
                       const std::vector<PlayerPlacement>& moves, CheckReport& report) {
  check_map(scene, report);
  std::vector<std::pair<int16_t, int16_t>> start_cells;
  for (const PlayerPlacement& move : moves) {
    // A target off the map or in a wall would give the reach check a start the player cannot walk
    // from, so it is left out.
    if (check_move_target(scene, move, report)) start_cells.push_back({move.col, move.row});
  }
  check_actors(scene, script, start_cells, report);
}
