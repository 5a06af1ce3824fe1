/*
 * Turns the text of the game file into a GameFile, one KEY = VALUE line at a time. read_game_file
 * fetches the text, parse_game_file cuts it into numbered lines, and GameFileParser checks each
 * value before storing it. The first fault stops the reading and travels back as a false return
 * with its line and wording, while unknown keys are only collected for warn_ignored_lines. The
 * global game_file holds the declarations that extended_script consults.
 */
#include "story/game_file.h"

#include <cstdlib>

#include "platform/data_files.h"
#include "platform/report.h"
#include "platform/terminal_text.h"
#include "story/script_syntax.h"
#include "text/utf8_johab.h"

GameFile game_file;

namespace {

constexpr SizeLimit GAME_FILE_LIMIT = {size_t(64) << 10, "a game file"};
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone has no first character to cut from, so it becomes the empty string.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Valid UTF-8 with no control characters is the text the terminal shows unchanged.
bool plain_utf8(const std::string& text) {
  // The tab has a test of its own, so it is refused whatever the escaping does with it.
  return text.find('\t') == std::string::npos && escaped_for_terminal(text) == text;
}

bool read_coordinate(const std::string& text, int limit, int16_t* out) {
  const std::string digits = trimmed(text);
  // Digits only: a sign, a decimal point or a missing number is refused here, before any
  // conversion.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  // The length is tested before the conversion, so atoi sees at most 999. The limit is exclusive:
  // with 320, "319" passes and "320" fails. "0005" fails for its four digits.
  if (digits.size() > 3 || std::atoi(digits.c_str()) >= limit) return false;
  *out = int16_t(std::atoi(digits.c_str()));
  return true;
}

class GameFileParser {
 public:
  GameFileParser(GameFile& out, GameFileFault& fault) : out_(out), fault_(fault) {}

  bool line(int number, const std::string& text) {
    line_ = number;
    const std::string content = trimmed(text);
    if (content.empty() || content[0] == '#') return true;
    // The first "=" divides the line, so a value may hold more of them: "name = A = B" gives the
    // name "A = B".
    const size_t equals = content.find('=');
    if (equals == std::string::npos) return fail("\"" + content + "\": expected KEY = VALUE");
    const std::string key = trimmed(content.substr(0, equals));
    const std::string value = trimmed(content.substr(equals + 1));
    if (key == "name") return name(value);
    if (key == "script") return script(value);
    if (key == "title picture") return title_picture(value);
    if (key == "speaker") return speaker(value);
    // An unknown key is recorded with its line and the reading goes on, unlike a bad value of a
    // known key, which ends it.
    out_.ignored.push_back(
        {line_, "unknown key \"" + key + "\" (name, script, title picture, speaker): ignored"});
    return true;
  }

 private:
  bool fail(const std::string& what) {
    // Each handler passes this false straight up and parse_game_file stops on it, so a later fault
    // cannot overwrite the first.
    fault_ = {line_, what};
    return false;
  }

  bool once(int& seen, const char* key) {
    // Zero can stand for "not given yet" because line numbers start at 1.
    if (seen == 0) {
      seen = line_;
      return true;
    }
    return fail(std::string(key) + " given again (first at line " + std::to_string(seen) + ")");
  }

  bool name(const std::string& value) {
    if (!once(name_line_, "name")) return false;
    // "name =" names nothing: the folder's name stands.
    if (!plain_utf8(value)) return fail("the name is not UTF-8 text without control characters");
    if (value.size() > GAME_NAME_MAX_BYTES)
      return fail("name of " + std::to_string(value.size()) + " bytes: at most " +
                  std::to_string(GAME_NAME_MAX_BYTES));
    out_.name = value;
    return true;
  }

  bool script(const std::string& value) {
    // script_line lives in the result, so it both catches a second "script" line and tells later
    // readers where the first one stood.
    if (!once(out_.script_line, "script")) return false;
    if (value == "designed")
      out_.script = ScriptLevel::DESIGNED;
    else if (value == "extended")
      out_.script = ScriptLevel::EXTENDED;
    else
      return fail("script \"" + value + "\": designed or extended");
    return true;
  }

  bool file_name(const std::string& value, const char* what) {
    // An empty value fails here too, so "title picture =" is a fault and not a way of having no
    // picture.
    if (scene_name_allowed(value.c_str()) && plain_utf8(value)) return true;
    return fail(std::string(what) + " \"" + value +
                "\" is not a file name of the data folder (no folder, no \"..\")");
  }

  bool title_picture(const std::string& value) {
    if (!once(out_.title_picture_line, "title picture")) return false;
    if (!file_name(value, "title picture")) return false;
    out_.title_picture = value;
    return true;
  }

  bool portrait(const std::string (&fields)[4], CastMember& member) {
    // The file name is checked first, so a line with a bad name and a bad position reports the
    // name.
    if (!file_name(fields[1], "portrait")) return false;
    member.portrait = fields[1];
    if (read_coordinate(fields[2], SCREEN_WIDTH, &member.x) &&
        read_coordinate(fields[3], SCREEN_HEIGHT, &member.y))
      return true;
    return fail("speaker \"" + fields[0] + "\": the position is X 0..319 and Y 0..199, got " +
                fields[2] + ", " + fields[3]);
  }

  // NAME alone (a speaker meant to have no portrait), or NAME, FILE, X, Y: the name may hold
  // commas, so the other three are taken from the end.
  bool speaker(const std::string& value) {
    std::string fields[4];
    std::string rest = value;
    // The test looks at the whole value, so a single comma makes all three fields compulsory.
    // "Tom, Jr, A.FCE, 5, 27" gives 27, 5 and A.FCE and leaves "Tom, Jr" as the name; "Tom, A.FCE,
    // 5" runs out of commas and fails.
    for (int i = 3; i > 0 && value.find(',') != std::string::npos; --i) {
      const size_t comma = rest.rfind(',');
      if (comma == std::string::npos)
        return fail("speaker \"" + value + "\": expected NAME, PORTRAIT, X, Y (or NAME alone)");
      fields[i] = trimmed(rest.substr(comma + 1));
      rest = rest.substr(0, comma);
    }
    fields[0] = trimmed(rest);
    CastMember member;
    member.line = line_;
    int column = 0;
    if (fields[0].empty()) return fail("speaker without a name");
    // The name is stored in Johab, the encoding of the speaker lines it is compared with.
    if (!utf8_to_johab(fields[0], member.name, &column))
      return fail("speaker name \"" + fields[0] + "\": character " + std::to_string(column) +
                  " is neither printable ASCII nor a Hangul syllable");
    // Tested on the Johab bytes, since speaker_named takes the first "]" byte of a line as the end
    // of the name.
    if (member.name.find(']') != std::string::npos)
      return fail("speaker name \"" + fields[0] + "\" holds \"]\", which ends a speaker's name");
    // CastMember gives x and y no initial value, and a speaker with a name alone never reaches
    // portrait(), which would set them.
    member.x = member.y = 0;
    if (value.find(',') != std::string::npos && !portrait(fields, member)) return false;
    for (const CastMember& other : out_.cast) {
      if (other.name == member.name)
        return fail("speaker \"" + fields[0] + "\" listed again (first at line " +
                    std::to_string(other.line) + ")");
    }
    // Tested before adding, so the sixteenth speaker is accepted and the seventeenth is a fault.
    if (int(out_.cast.size()) == CAST_CAPACITY)
      return fail("more than " + std::to_string(CAST_CAPACITY) + " speakers");
    out_.cast.push_back(member);
    return true;
  }

  GameFile& out_;
  GameFileFault& fault_;
  int line_ = 0;
  // Kept apart from the name itself: an empty name is valid, so out_.name cannot show whether the
  // key was already given.
  int name_line_ = 0;
};

}  // namespace

bool parse_game_file(std::string text, GameFile& out, GameFileFault& fault) {
  // Nothing of an earlier reading survives. After a fault, out still holds what the lines before
  // it declared.
  out = GameFile();
  out.present = true;
  // Left in place, the three bytes would become part of the first line, and a "name" there would
  // be an unknown key.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte order mark some editors add
  GameFileParser parser(out, fault);
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and comments are counted too, so the number matches what a text editor shows.
    if (!parser.line(++number, line)) return false;
    // A last line without a line feed has its end at the text's size, so this step passes it and
    // ends the loop.
    start = end + 1;
  }
  return true;
}

bool read_game_file(GameFile& out, GameFileFault* fault_out) {
  out = GameFile();
  // Tested before reading, because a missing file is a valid answer and a failed read is an error.
  if (data_file_missing(GAME_FILE_NAME)) return true;
  std::string text;
  GameFileFault fault;
  if (!read_data_file(GAME_FILE_NAME, GAME_FILE_LIMIT, text)) {
    if (fault_out) *fault_out = {0, last_load_error()};
    return false;
  }
  if (parse_game_file(text, out, fault)) return true;
  if (fault_out) *fault_out = fault;
  // A faulty file declares nothing: the lines accepted before the fault are dropped as well.
  out = GameFile();
  if (fault.line == 0)
    set_load_error("%s: %s", GAME_FILE_NAME, fault.what.c_str());
  else
    set_load_error("%s:%d: %s", GAME_FILE_NAME, fault.line, fault.what.c_str());
  return false;
}

void warn_ignored_lines(const GameFile& file) {
  for (const GameFile::Ignored& line : file.ignored)
    report_warningf("%s:%d: %s", GAME_FILE_NAME, line.line, line.what.c_str());
}

bool extended_script() { return game_file.script == ScriptLevel::EXTENDED; }
