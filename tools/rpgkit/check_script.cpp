/*
 * Checks a scene's talk script as the game would read it, piece by piece and section by section,
 * and gathers findings that span scenes. read_script splits the file into pieces and notes where
 * sections begin; ScriptLibrary keeps the result, so that a "#map" in one script can look into
 * another. ScriptCheck first finds the headers and block ends, then walks each section, following
 * "#map" to know whose sections a later "run talk(" needs. What one script cannot settle goes into
 * ScriptFindings: start cells for the scene checks, reached scenes, and early pages, which
 * check_cameras judges at the end.
 */
#include "check_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "check_extended.h"
#include "command_hint.h"
#include "platform/data_files.h"
#include "story/cast.h"
#include "story/dialogue.h"
#include "story/game_file.h"
#include "story/script_lines.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "world/actors.h"

namespace {

constexpr uint8_t NUL_BYTE = 0x00;
constexpr uint8_t DOS_END_OF_FILE = 0x1A;

Script read_script(const std::string& scene) {
  Script script;
  ScriptLines lines;
  // A script that cannot be opened is still returned, with its fault kept, so the caller can tell
  // it from one that is merely empty.
  script.found = lines.open(scene_file(scene, ".TLK").c_str());
  if (!script.found) script.fault = last_load_error();
  char line[SCRIPT_LINE_BYTES];
  while (lines.next(line)) {
    // Pieces cut from one long line share its line number, which is how check_long_lines puts them
    // together again.
    script.pieces.push_back({lines.line_number(), line});
    if (script_line_kind(line) == LINE_SECTION_END)
      script.sections.emplace(script_number(line + 2), lines.line_number());
  }
  return script;
}

// A number as the game reads it, and as it was written.
struct Number {
  // The result of script_number, the value the checks go by.
  int16_t value;
  // The number before any narrowing to 16 bits, kept so that a changed value can be explained;
  // strtoll holds it at the long long limits if it is larger still.
  long long written;
  // False when no number could be read, which sets "abc" apart from a written 0.
  bool digits;
};

Number number_at(const char* text) {
  char* end = nullptr;
  long long written = std::strtoll(text, &end, 10);
  // strtoll leaves end at the start of the text when it finds no number; blanks before a number
  // are skipped.
  return {script_number(text), written, end != text};
}

// Empty when the value came through unchanged, so callers also use it as a test. 70000 wrapped to
// 16 bits is 4464, and the note then gives both numbers.
std::string conversion_note(const Number& n) {
  if (n.written == n.value) return "";
  return " (written " + std::to_string(n.written) + ", which the 16-bit conversion turns into " +
         std::to_string(n.value) + ")";
}

// Checks one scene's script; a new object is made for each. It keeps references to the scene name,
// library, report and findings, so these must outlive it. script_ and current_ refer to entries of
// the library, and rely on those entries staying in place while of() adds others.
class ScriptCheck {
 public:
  ScriptCheck(const std::string& scene, ScriptLibrary& scripts, CheckReport& report,
              ScriptFindings& findings)
      : scene_(scene),
        script_(scripts.of(scene)),
        file_(shown_path(scene_file(scene, ".TLK"))),
        scripts_(scripts),
        report_(report),
        findings_(findings) {}

  // The order counts: headers_ must be filled before the steps that divide the script into
  // sections, and block_ends_ before check_section, which looks up each #if there.
  void run() {
    // A file that is there but cannot be read is told apart from a missing one, since each has a
    // different effect in the game.
    if (!script_.found && !data_file_missing(scene_file(scene_, ".TLK").c_str())) {
      warn(0, "the game cannot read it, and warns at every talk: " + script_.fault);
      return;
    }
    if (!script_.found) {
      // The map is filled by check_map as other scripts are checked, so the message can name the
      // place only if the script with that "#map" was checked before this one.
      const auto reached = findings_.first_map.find(scene_);
      warn(0, "missing: the scene's script reads as empty, so nothing is ever said in " + scene_ +
                  "; make it with rpgkit tlk build" +
                  (reached == findings_.first_map.end()
                       ? ""
                       : " (reached by \"#map " + shown(scene_) + "\" at " +
                             report_.place(reached->second.file, reached->second.line) + ")"));
      return;
    }
    for (size_t i = 0; i < script_.pieces.size(); ++i) {
      if (script_line_kind(script_.pieces[i].text.c_str()) == LINE_SECTION_END)
        headers_.push_back(i);
    }
    check_bytes();
    check_long_lines();
    find_block_ends();
    if (headers_.empty())
      warn(0, "no section header (\"##\" and a number): nothing in it ever runs");
    for (size_t h = 0; h < headers_.size(); ++h) check_section(h);
    find_early_text();
  }

 private:
  void warn(int line, const std::string& what) { report_.warn(file_, line, what); }

  // Bytes that the line reader hides: 0x00 ends a line's text, 0x1A the file.
  void check_bytes() {
    std::string bytes;
    if (!read_data_file(scene_file(scene_, ".TLK").c_str(), DOS_TEXT_LIMIT, bytes)) return;
    const size_t end = check_end_of_file_byte(bytes, file_, report_);
    int line = 1;
    int nul_line = 0;
    // Stops at the 0x1A mark, as the game reads nothing after it.
    for (size_t i = 0; i < end; ++i) {
      const uint8_t c = uint8_t(bytes[i]);
      // Remembering the line gives one warning for a line with several 0x00 bytes.
      if (c == NUL_BYTE && nul_line != line) {
        warn(line, "byte 0x00: the game's text of this line ends there, the rest of it is lost");
        nul_line = line;
      }
      if (c == '\n') ++line;
    }
  }

  // What the game makes of a piece cut from a longer line.
  static const char* piece_kind(const std::string& text) {
    switch (script_line_kind(text.c_str())) {
      case LINE_COMMENT: return "a comment";
      case LINE_SECTION_END: return "a section header or end";
      case LINE_COMMAND: return "a command";
      case LINE_TEXT: break;
    }
    return text.empty() ? "an empty text line (an extra empty row)" : "a text line";
  }

  // Lines before the first header are only looked at for headers.
  void check_long_lines() {
    const std::vector<ScriptPiece>& pieces = script_.pieces;
    const size_t first_header = headers_.empty() ? pieces.size() : headers_.front();
    for (size_t i = 0; i < pieces.size();) {
      // Widens j over the pieces that share the line number, so i to j - 1 is one line of the
      // file. A 200-byte line comes as pieces of 79, 79 and 42 bytes.
      size_t j = i + 1;
      size_t bytes = pieces[i].text.size();
      bool makes_header = false;
      for (; j < pieces.size() && pieces[j].line == pieces[i].line; ++j) {
        bytes += pieces[j].text.size();
        makes_header = makes_header || script_line_kind(pieces[j].text.c_str()) == LINE_SECTION_END;
      }
      // Ahead of the first header a long line does no harm unless one of its later pieces happens
      // to read as a header and starts a section.
      const bool interpreted = j - 1 > first_header || makes_header;
      if (j - i > 1 && interpreted) {
        warn(pieces[i].line, "line of " + std::to_string(bytes) +
                                 " bytes: the game reads lines in pieces of at most 79 "
                                 "bytes, each handled as a line of its own" +
                                 piece_kinds(i, j));
      }
      i = j;
    }
  }

  // What the pieces after the first of a long line read as, a run of one kind named once.
  std::string piece_kinds(size_t first, size_t end) const {
    const std::vector<ScriptPiece>& pieces = script_.pieces;
    std::string kinds;
    for (size_t k = first + 1; k < end;) {
      const std::string kind = piece_kind(pieces[k].text);
      size_t last = k;
      while (last + 1 < end && kind == piece_kind(pieces[last + 1].text)) ++last;
      const std::string from = std::to_string(k - first + 1);
      kinds += k == last ? ", piece " + from + " reads as " + kind
                         : ", pieces " + from + " to " + std::to_string(last - first + 1) +
                               " each read as " + kind;
      k = last + 1;
    }
    return kinds;
  }

  // Where a block opened at each piece ends: the first later piece at which the skip count,
  // 1 on the opening piece, is back to 0 (pieces.size() when never). One pass from the end
  // finds them all, since the count moves by at most 1 a piece.
  void find_block_ends() {
    const std::vector<ScriptPiece>& pieces = script_.pieces;
    const size_t n = pieces.size();
    std::vector<long> level(n);  // the changes summed through each piece
    long sum = 0;
    // For the changes +1, 0, -1 of an #if, a text and an #endif the levels are 1, 1, 0. A block
    // opened at a piece has a skip count of 1 at that piece's level, so it is over at the first
    // later piece one level lower.
    for (size_t i = 0; i < n; ++i) level[i] = sum += skip_count_change(pieces[i].text.c_str());
    // The nearest later piece at each level, levels -n - 1 .. n stored from index 0.
    std::vector<size_t> next_at_level(2 * n + 2, n);
    const auto slot = [n](long value) { return size_t(value + long(n) + 1); };
    block_ends_.assign(n, n);
    // Going backwards, each store replaces a later piece of the same level, so a slot holds the
    // nearest one after i. In the example, piece 0 looks up level 0 and finds piece 2. The entry
    // is worked out for every piece but has a meaning only where a block opens.
    for (size_t i = n; i-- > 0;) {
      block_ends_[i] = next_at_level[slot(level[i] - 1)];
      next_at_level[slot(level[i])] = i;
    }
  }

  // The first line of section 0 that shows the picture before a "move " or "mset " sets the
  // camera; conditions are not followed, so any such line counts.
  void find_early_text() {
    const auto zero = script_.sections.find(0);
    if (zero == script_.sections.end()) return;
    for (size_t h = 0; h < headers_.size(); ++h) {
      // Looks at the first section 0 alone, since a repeated one is never run.
      if (script_.pieces[headers_[h]].line != zero->second) continue;
      for (size_t i = headers_[h] + 1; i < section_end(h); ++i) {
        const char* text = script_.pieces[i].text.c_str();
        const ScriptLineKind kind = script_line_kind(text);
        const char* argument = nullptr;
        const ScriptCommand command =
            kind == LINE_COMMAND ? match_command(text + 1, &argument) : COMMAND_NONE;
        // These end the search without a finding: the camera has been set, or the scene is being
        // left.
        if (command == COMMAND_MOVE || command == COMMAND_MSET || command == COMMAND_MAP) return;
        if (kind == LINE_TEXT || command == COMMAND_STR || command == COMMAND_DELAY) {
          // Stored for the scene without a warning, because whether it matters depends on a "#map"
          // that may stand in a script not checked yet.
          findings_.shown_early[scene_] = script_.pieces[i].line;
          return;
        }
      }
    }
  }

  // The index one past the section's last body line.
  size_t section_end(size_t h) const {
    return h + 1 < headers_.size() ? headers_[h + 1] : script_.pieces.size();
  }

  // The section whose body (or header) holds the piece.
  int16_t section_holding(size_t piece) const {
    int16_t section = 0;
    for (size_t header : headers_) {
      if (header <= piece) section = script_number(script_.pieces[header].text.c_str() + 2);
    }
    return section;
  }

  // Reports a number that is absent, altered by the conversion or already taken. A header without
  // a number counts as section 0, so it can also clash with a real section 0.
  void check_header(const ScriptPiece& header) {
    const Number n = number_at(header.text.c_str() + 2);
    if (!n.digits)
      warn(header.line, "section header without a number: it reads as section 0");
    else if (!conversion_note(n).empty())
      warn(header.line, "section number" + conversion_note(n));
    // at() finds an entry for any header, because read_script stored each one under the same
    // conversion of the same text.
    const int first = script_.sections.at(n.value);
    if (first != header.line)
      warn(header.line, "section " + std::to_string(n.value) +
                            " is defined again: the game always runs the one at line " +
                            std::to_string(first));
  }

  // Walks the section's body from top to bottom. Both branches of a condition count as run, so a
  // "#map" inside an #if changes the scene for all lines after it.
  void check_section(size_t h) {
    const size_t begin = headers_[h] + 1;
    const size_t end = section_end(h);
    const int16_t number = script_number(script_.pieces[headers_[h]].text.c_str() + 2);
    check_header(script_.pieces[headers_[h]]);
    // Each section starts in the script's own scene; a "#map" in the section before must not carry
    // over.
    current_ = &script_;
    current_scene_ = scene_;
    int depth = 0;
    ExtendedLines extended(report_, file_);
    for (size_t i = begin; i < end; ++i) {
      const ScriptPiece& piece = script_.pieces[i];
      const char* text = piece.text.c_str();
      const int change = skip_count_change(text);
      if (change < 0 && depth == 0) warn(piece.line, "#endif with no #if open in this section");
      const int depth_before = depth;
      // Held at 0 after a stray #endif, so that the next #if still opens level 1 instead of
      // cancelling a negative count.
      depth = std::max(0, depth + change);
      // Lines that ExtendedLines takes get no ordinary check. It is given the depth on both sides
      // of the line, so the depth has to be updated first.
      if (extended.take(piece, depth_before, depth)) continue;
      switch (script_line_kind(text)) {
        case LINE_COMMENT:
        case LINE_SECTION_END: break;
        case LINE_COMMAND: check_command(piece, i, end, number); break;
        case LINE_TEXT: check_text(piece); break;
      }
    }
    // Comes once the whole body has been offered, so that each section is closed before the next
    // begins.
    extended.end_section();
  }

  // A failing condition skips until its count comes back to 0, whatever lies between.
  void check_block_end(const ScriptPiece& piece, size_t at, size_t end, int16_t section) {
    const std::vector<ScriptPiece>& pieces = script_.pieces;
    const size_t j = block_ends_[at];
    if (j < end) return;
    // In the last section a block that does not close can only run to the end of the file, as no
    // later section is there to close it.
    if (end == pieces.size()) {
      warn(piece.line, "#if without its #endif in section " + std::to_string(section) +
                           ": when the condition fails, the rest of the file is skipped");
      return;
    }
    std::string what = "#if without its #endif in section " + std::to_string(section) +
                       ": when the condition fails, skipping runs past the section's end (line " +
                       std::to_string(pieces[end].line) + ")";
    // Say the section ends before piece 15 and an extra #endif is at piece 18: skipping stops
    // there and piece 19 runs next. A balanced #if and #endif in between would not stop it. When j
    // is the last piece or "never", nothing is left to run.
    if (j + 1 < pieces.size()) {
      what += " and the section goes on with line " + std::to_string(pieces[j + 1].line) +
              ", in section " + std::to_string(section_holding(j + 1));
    } else {
      what += " to the end of the file";
    }
    warn(piece.line, what);
  }

  // The tests go from worst to mildest, and one warning at most is given. The last case is a
  // number that lands in range only through the conversion, such as 65541 becoming 5.
  void check_flag(const ScriptPiece& piece, const char* argument, bool condition) {
    const Number n = number_at(argument);
    if (!n.digits) {
      warn(piece.line, "no flag number: it reads as flag 0");
    } else if (n.value < 0 || n.value >= FLAG_COUNT) {
      warn(piece.line, "flag " + std::to_string(n.value) + conversion_note(n) + " is outside 0.." +
                           std::to_string(FLAG_COUNT - 1) +
                           (condition ? ": the condition is ignored, so its block always runs"
                                      : ": the command is ignored"));
    } else if (!conversion_note(n).empty()) {
      warn(piece.line, "flag " + std::to_string(n.value) + conversion_note(n));
    }
  }

  void check_number(const ScriptPiece& piece, const char* argument, const char* what) {
    if (!number_at(argument).digits)
      warn(piece.line, std::string("no ") + what + ": it reads as 0");
  }

  // Follows the scene change only if the name is allowed and both files are there; otherwise
  // current_ stays as it is, since the game stays in its scene too.
  void check_map(const ScriptPiece& piece, const std::string& name) {
    if (!scene_name_allowed(name.c_str())) {
      warn(piece.line, "scene name \"" + shown(name) +
                           "\" refused (empty, \"..\", a path separator or a control byte): the "
                           "scene does not change");
      return;
    }
    const bool blanks = name.find_first_of(" \t") != std::string::npos;
    std::string missing;
    // The .TLK file is not asked for: the scene changes without it, and its absence is reported
    // when that scene's own script is checked.
    for (const char* extension : {".MAP", ".DAT"}) {
      if (!data_file_exists(scene_file(name, extension)))
        missing += (missing.empty() ? "" : " and ") + name + extension;
    }
    if (!missing.empty()) {
      warn(piece.line, "scene \"" + shown(name) + "\": " + shown(missing) +
                           " missing, so the scene does not change" +
                           (blanks ? " (the name includes blanks)" : ""));
      return;
    }
    findings_.reached.push_back(name);
    // The first "#map" that leads to the scene is kept, for the message about a missing script.
    findings_.first_map.emplace(name, ScriptPlace{file_, piece.line});
    findings_.entered_by_map.insert(name);
    // Reads the other script now if it was not needed before, so that a later "run talk(" is
    // looked up in its sections.
    current_ = &scripts_.of(name);
    current_scene_ = name;
  }

  // Looks in the script of the scene in force at this line. After a "#map" to another scene, the
  // message names that scene, as the section would be sought there.
  void check_run_talk(const ScriptPiece& piece, const char* argument) {
    const Number n = number_at(argument);
    if (!n.digits) warn(piece.line, "no section number: it runs section 0");
    if (current_->sections.count(n.value)) return;
    std::string where = current_scene_ + ".TLK";
    if (current_scene_ != scene_) where += " (the scene is " + current_scene_ + " by then)";
    warn(piece.line, "run talk(" + std::to_string(n.value) + conversion_note(n) +
                         "): " + shown(where) + " has no section " + std::to_string(n.value) +
                         ", so nothing runs");
  }

  // Here at and end are piece indexes, passed on for the block check, and section is the number to
  // name in messages.
  void check_command(const ScriptPiece& piece, size_t at, size_t end, int16_t section) {
    const char* text = piece.text.c_str() + 1;
    const char* argument = nullptr;
    const ScriptCommand command = match_command(text, &argument);
    const std::string fault = command_line_fault(piece.text.c_str(), shown(piece.text));
    // A line with a fault of its own gets that one warning; checking its arguments as well would
    // only add to it.
    if (!fault.empty()) {
      warn(piece.line, fault);
      return;
    }
    if (command == COMMAND_NONE) return;  // "#endif"
    switch (command) {
      case COMMAND_IF_SET_FLAG:
      case COMMAND_IF_NOT_FLAG:
        check_flag(piece, argument, true);
        check_block_end(piece, at, end, section);
        break;
      case COMMAND_SET_FLAG:
      case COMMAND_NOT_FLAG: check_flag(piece, argument, false); break;
      case COMMAND_MAP: check_map(piece, argument); break;
      case COMMAND_STR:
        if (std::strlen(argument) > size_t(CAPTION_TEXT_BYTES))
          warn(piece.line, "caption of " + std::to_string(std::strlen(argument)) +
                               " bytes: its box fits " + std::to_string(CAPTION_TEXT_BYTES) +
                               ", the rest runs past it");
        break;
      case COMMAND_MOVE:
      case COMMAND_MSET:
        check_number(piece, argument, "first number");
        if (!std::strchr(argument, ',')) {
          warn(piece.line, std::string("\"#") + command_keywords[command] +
                               "\" without a comma after its first number: "
                               "the second has no place to be read from, and the line is ignored");
        } else if (command == COMMAND_MOVE) {
          // Filed under the scene in force, so a "#move 12,7" after a "#map" is column 12, row 7
          // of the new scene. A "#mset" is not filed, as it gives no cell for the player.
          findings_.placements.push_back({current_scene_, script_number(argument),
                                          script_number(std::strchr(argument, ',') + 1), file_,
                                          piece.line});
        }
        break;
      case COMMAND_DELAY: check_number(piece, argument, "delay"); break;
      case COMMAND_DIRECT: {
        const int16_t direction = script_number(argument);
        if (direction < 0 || direction >= DIRECTION_COUNT)
          warn(piece.line, "direction " + std::to_string(direction) +
                               " is not 0..3: the player shows images beyond its eight");
        break;
      }
      case COMMAND_RUN_TALK: check_run_talk(piece, argument); break;
      case COMMAND_NONE: break;
    }
  }

  void check_text(const ScriptPiece& piece) {
    const std::string& text = piece.text;
    if (text.size() > size_t(PANEL_TEXT_BYTES))
      warn(piece.line, "text of " + std::to_string(text.size()) + " bytes: the panel fits " +
                           std::to_string(PANEL_TEXT_BYTES) + ", the rest runs over its frame");
    // On an empty text, index 0 gives the terminating zero, so an empty line ends here as well.
    if (text[0] != '[') return;
    bool named = false;
    const std::vector<Speaker> table = game_speakers();
    for (size_t row = 0; row < table.size(); ++row) {
      // There is no break after a match: if several rows carry the name, each is noted as used.
      if (!speaker_named(text.c_str() + 1, table[row])) continue;
      findings_.speakers.emplace(int(row), ScriptPlace{file_, piece.line});
      named = true;
    }
    if (named) return;
    // The advice to list a name in GAME.TXT is given only when that file already has a cast.
    if (!game_file.cast.empty()) {
      report_.note(file_, piece.line,
                   "speaker line names no one in the speaker table (the three built-in "
                   "speakers and GAME.TXT's cast, each by its exact name up to \"]\"): no "
                   "portrait is drawn; list it in GAME.TXT as \"speaker = NAME\" if it is "
                   "meant to have none");
      return;
    }
    report_.note(file_, piece.line,
                 "speaker line names no one in the speaker table (\xEA\xB0\x80\xEB\x82\x98, "
                 "\xEB\x8B\xA4\xEB\x9D\xBC\xEB\xA7\x88, \xEB\xB0\x94\xEC\x82\xAC\xEC\x95\x84): no "
                 "portrait is drawn");
  }

  const std::string& scene_;
  const Script& script_;
  const std::string file_;
  ScriptLibrary& scripts_;
  CheckReport& report_;
  ScriptFindings& findings_;
  // Indexes into the pieces, in file order; positions in this list are what check_section and
  // section_end take as h.
  std::vector<size_t> headers_;
  std::vector<size_t> block_ends_;  // by piece, from find_block_ends()
  // The scene whose script "run talk(" opens: a "map " earlier in the section changes it.
  const Script* current_ = nullptr;
  // A copy, because the name given to check_map is a temporary string that is gone once the line
  // has been checked.
  std::string current_scene_;
};

}  // namespace

// Reads a script at the first request and hands out the stored one afterwards. A missing script is
// stored too, so it is not looked for again.
const Script& ScriptLibrary::of(const std::string& scene) {
  auto found = scripts_.find(scene);
  if (found == scripts_.end()) found = scripts_.emplace(scene, read_script(scene)).first;
  return found->second;
}

std::string scene_file(const std::string& scene, const char* extension) {
  return scene + extension;
}

// A translated script by its place in LANG/, when the check reads a language.
std::string shown_path(const std::string& name) {
  const std::string read_from = data_file_path(name.c_str());
  // The path is shown as read only if a language is set and the file came from a folder other than
  // the data folder; a file without a translation keeps its ordinary path.
  const bool translated =
      !language().empty() && std::filesystem::path(read_from).parent_path() != data_folder();
  return shown(translated ? read_from : data_path(name.c_str()));
}

// Opening the file decides, so one that is present but cannot be opened counts as absent.
bool data_file_exists(const std::string& name) {
  FILE* file = open_data_file(name.c_str());
  if (!file) return false;
  std::fclose(file);
  return true;
}

// Returns how many bytes the game gets to read. For 100 bytes with the mark at index 90 that is
// 90, and the warning speaks of 9 bytes after it. A mark that is the very last byte gives no
// warning, as nothing is lost.
size_t check_end_of_file_byte(const std::string& bytes, const std::string& file,
                              CheckReport& report) {
  const size_t mark = bytes.find(char(DOS_END_OF_FILE));
  if (mark == std::string::npos) return bytes.size();
  if (mark + 1 < bytes.size()) {
    const int line = 1 + int(std::count(bytes.begin(), bytes.begin() + long(mark), '\n'));
    report.warn(file, line,
                "byte 0x1A ends the file for the game: the " +
                    std::to_string(bytes.size() - mark - 1) + " bytes after it are never read");
  }
  return mark;
}

void check_script(const std::string& scene, ScriptLibrary& scripts, CheckReport& report,
                  ScriptFindings& findings) {
  ScriptCheck(scene, scripts, report, findings).run();
}

// Call it after all scripts are checked: a scene's early page and the "#map" that enters the scene
// may be found in either order. A scene not entered by "#map" is passed over.
void check_cameras(const ScriptFindings& findings, CheckReport& report) {
  for (const auto& [scene, line] : findings.shown_early) {
    if (!findings.entered_by_map.count(scene)) continue;
    report.warn(shown_path(scene_file(scene, ".TLK")), line,
                "section 0 of a scene entered by \"#map\" shows this before the camera moves: the "
                "game centres the "
                "camera on the player only after the section, so the page shows the new map where "
                "the old camera was; "
                "put \"#move X,Y\" (or \"#mset\") at the top of section 0");
  }
}
