/*
 * Reads key-script text into a KeyScript and writes events, loads and data files back as script
 * words. load_key_script fetches the text, parse_key_script cuts it into lines and words, and
 * parse_line picks a parser by the first word or, after a time, by the action. A parser that fails
 * leaves the reason in what, and parse_key_script puts the file name and line number before it.
 * The writers near the end produce the forms the parsers accept, so the two sides have to change
 * together.
 */
#include "host/keys/key_script.h"

#include "platform/data_files.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <sstream>

#include "host/keys/key_names.h"
#include "host/keys/present_hashes.h"
#include "platform/bounded_read.h"
#include "platform/platform.h"
#include "platform/report.h"

namespace {

// A whole token of decimal digits, or 0x and hex digits when hex is allowed.
bool parse_number(const std::string& token, bool allow_hex, unsigned long limit,
                  unsigned long& value) {
  int base = 10;
  size_t start = 0;
  // A bare "0x" is too short to count as hex, stays decimal and fails at its 'x'.
  if (allow_hex && token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    start = 2;
  }
  // An empty token fails here, which is how "@+" and "@12/" are refused.
  if (start >= token.size()) return false;
  unsigned long result = 0;
  for (size_t i = start; i < token.size(); ++i) {
    char c = token[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // This tests result * base + digit against the limit without computing it, so nothing
    // overflows. With limit 127, "127" passes at its last digit because 12 is not above (127 - 7)
    // / 10 = 12; "128" fails because 12 is above (127 - 8) / 10 = 11.
    if (result > (limit - unsigned(digit)) / unsigned(base)) return false;
    result = result * unsigned(base) + unsigned(digit);
  }
  // The caller's value is written on success alone.
  value = result;
  return true;
}

// A key name, or a scan code below 0x80. A single digit is the digit key, so codes 0 to 9 are
// written with two characters (05, 0x05).
int parse_key(const std::string& token) {
  // Names are tried first, so "7" is the digit key with code 0x08, while "07" is no name and
  // becomes code 0x07.
  int code = scan_code_for_name(token);
  if (code >= 0) return code;
  unsigned long number;
  if (token.size() >= 2 && parse_number(token, true, SCAN_BREAK_BIT - 1, number))
    return int(number);
  return -1;
}

// The time of an event: @N, @N/K, @+N or @wait.
bool parse_time(const std::string& token, KeyEvent& event, std::string& what) {
  // The message is set up front so that each false return below carries it; after a true return it
  // means nothing.
  what = "bad time " + quoted_value(token) + " (expected @N, @N/K, @+N or @wait)";
  if (token == "@wait") {
    event.kind = KEY_AT_WAIT;
    return true;
  }
  if (token.size() < 2 || token[0] != '@') return false;
  std::string rest = token.substr(1);
  unsigned long present;
  if (rest[0] == '+') {
    if (!parse_number(rest.substr(1), false, LONG_MAX, present)) return false;
    event.kind = KEY_AFTER_PREVIOUS;
    event.present = long(present);
    return true;
  }
  size_t slash = rest.find('/');
  // Without a slash, find gives npos and substr keeps the whole rest. "@12/3" is split into
  // present 12 and poll 3.
  if (!parse_number(rest.substr(0, slash), false, LONG_MAX, present)) return false;
  event.present = long(present);
  event.kind = KEY_AT_PRESENT;
  if (slash == std::string::npos) return true;
  unsigned long poll;
  if (!parse_number(rest.substr(slash + 1), false, LONG_MAX, poll)) return false;
  event.kind = KEY_AT_POLL;
  event.poll = long(poll);
  return true;
}

// Indexed by the ScriptLoad value, in parse_loaded and loaded_line alike, so the order must follow
// that enum.
const char* const LOAD_WORDS[] = {"", "none", "menu", "start"};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte, high half first: "4f0a" gives 0x4F, 0x0A. An empty or odd-length
// string fails, and after a bad digit bytes holds the part read so far.
bool parse_hex(const std::string& hex, std::string& bytes) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = hex_digit(hex[i]), low = hex_digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(char(high << 4 | low));
  }
  return true;
}

// "save", "save slot N", "load", "load slot N" or "load HEX" after the time.
bool parse_save_or_load(const std::vector<std::string>& words, KeyEvent& event, std::string& what) {
  const std::string& action = words[1];
  what = "expected '" + words[0] + " " + action + "', '" + words[0] + " " + action +
         " slot N' (N from 0 to " + std::to_string(SAVE_SLOTS - 1) + ")" +
         (action == "load" ? " or '" + words[0] + " load HEX'" : "");
  event.save = action == "save";
  event.load = action == "load";
  // The short form leaves event.slot at its default.
  if (words.size() == 2) return true;
  unsigned long slot;
  if (words.size() == 4 && words[2] == "slot") {
    if (!parse_number(words[3], false, SAVE_SLOTS - 1, slot)) return false;
    event.slot = int(slot);
    return true;
  }
  // "load slot" without its number is refused here, so the message shows the expected forms and
  // does not complain about hex digits.
  if (words.size() != 3 || !event.load || words[2] == "slot") return false;
  if (!parse_hex(words[2], event.load_bytes)) {
    what = "the save's bytes are not hex digits";
    return false;
  }
  event.carries_save = true;
  return true;
}

// "loaded none", "loaded menu HEX" or "loaded start HEX".
bool parse_loaded(const std::vector<std::string>& words, KeyScript& script, std::string& what) {
  what = "expected 'loaded none', 'loaded menu HEX' or 'loaded start HEX'";
  // Any value but NOT_GIVEN means a loaded line has been read already; one script holds at most
  // one.
  if (script.load != ScriptLoad::NOT_GIVEN) {
    what = "a second loaded line";
    return false;
  }
  if (words.size() == 2 && words[1] == LOAD_WORDS[int(ScriptLoad::NONE)]) {
    script.load = ScriptLoad::NONE;
    return true;
  }
  if (words.size() != 3) return false;
  ScriptLoad load = words[1] == LOAD_WORDS[int(ScriptLoad::MENU)]    ? ScriptLoad::MENU
                    : words[1] == LOAD_WORDS[int(ScriptLoad::START)] ? ScriptLoad::START
                                                                     : ScriptLoad::NOT_GIVEN;
  const std::string& hex = words[2];
  if (load == ScriptLoad::NOT_GIVEN || hex.size() % 2 != 0) return false;
  std::string bytes;
  if (!parse_hex(hex, bytes)) {
    what = "the save's bytes are not hex digits";
    return false;
  }
  // Both fields are set only after the bytes have parsed, so a bad line leaves the script's load
  // as it was.
  script.load = load;
  script.loaded_save = bytes;
  return true;
}

constexpr size_t GAME_ID_DIGITS = 16;

// The lines a recording writes about the run itself: "game HEX", "build VERSION", "hashes ..."
// and a link's "checkpoint N HASH". False with what set when one is malformed; sets known when
// the line is one of them.
bool parse_run_line(const std::vector<std::string>& words, KeyScript& script, bool& known,
                    std::string& what) {
  // known is cleared only at the very end. A true result alone does not mean the line was used:
  // the caller has to look at known as well.
  known = true;
  const std::string& name = words[0];
  if (name == "game" || name == "build") {
    // Both words share the code below through this reference. A field that is no longer empty
    // marks a second line of its kind.
    std::string& field = name == "game" ? script.game : script.build;
    if (!field.empty()) {
      what = "a second " + name + " line";
      return false;
    }
    bool hex = words.size() == 2 && words[1].size() == GAME_ID_DIGITS &&
               words[1].find_first_not_of("0123456789abcdef") == std::string::npos;
    // A game ID must be 16 lower-case hex digits; a build may be any single word.
    if (name == "game" ? !hex : words.size() != 2) {
      what = name == "game" ? "expected 'game ID', ID 16 lower-case hex digits"
                            : "expected 'build VERSION'";
      return false;
    }
    field = words[1];
    return true;
  }
  if (name == "hashes") return parse_hash_words(words, script.hashes.every, what);
  if (name == "checkpoint") {
    auto& points = script.hashes.checkpoints;
    unsigned long present;
    uint32_t hash;
    if (words.size() != 3 || !parse_number(words[1], false, LONG_MAX, present) || present == 0 ||
        !parse_hash_hex(words[2], hash)) {
      what = "expected 'checkpoint PRESENT HASH', HASH eight hex digits";
      return false;
    }
    // Checkpoints must rise strictly: after one at present 100, another at 100 or at 90 is
    // refused. The list is therefore sorted and free of duplicates.
    if (!points.empty() && long(present) <= points.back().first) {
      what = "checkpoint at present " + words[1] + " after one at present " +
             std::to_string(points.back().first);
      return false;
    }
    points.emplace_back(long(present), hash);
    return true;
  }
  known = false;
  return true;
}

// A data file's name: a path inside the data folder, never out of it.
bool data_name_allowed(const std::string& name) {
  // The scene name of a goto command goes through this check too.
  if (name.empty() || name[0] == '/' || name.size() > 255) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '/') return false;
  }
  // The name is checked part by part: "a/../b" fails for its ".." and "a//b" for its empty part,
  // while "a..b" passes.
  std::istringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// "data NAME HEX": a file of the start data set, or of the reload data line it follows.
bool parse_data(const std::vector<std::string>& words, KeyScript& script, std::string& what) {
  what = "expected 'data NAME HEX' with NAME a path in the data folder";
  if (words.size() != 3 || !data_name_allowed(words[1])) return false;
  DataFile file{words[1], {}};
  // Words are split at white space and cannot be empty, so an empty file needs the "-" to stand
  // for its bytes.
  if (words[2] != "-" && !parse_hex(words[2], file.bytes)) {
    what = "the file's bytes are not hex digits ('-' for an empty file)";
    return false;
  }
  // Repeat settings do not count as events here: a data line after "repeat off" still belongs to
  // the start data set.
  const bool timed_event_seen =
      std::any_of(script.events.begin(), script.events.end(), [](const KeyEvent& event) {
        return event.kind != KEY_REPEAT_ON && event.kind != KEY_REPEAT_OFF;
      });
  if (!timed_event_seen) {
    script.start_data.push_back(std::move(file));
    return true;
  }
  // A timed event was seen, so the list is not empty. The reload must be the very last entry:
  // further data lines may follow it, but a repeat line in between makes the next data line an
  // error.
  KeyEvent& last = script.events.back();
  if (last.command != MakerCommand::RELOAD || !last.carries_data) {
    what = "a data line stands before the first event or after a 'reload data' line";
    return false;
  }
  last.data.push_back(std::move(file));
  return true;
}

// A maker's command after the time: reload, reload data, goto SCENE X Y, flag set|clear N,
// codes on|off. The time is "" for a typed command, which carries no data set.
bool parse_maker_command(const std::vector<std::string>& words, KeyEvent& event,
                         std::string& what) {
  const std::string& action = words[1];
  // The time is wanted only for the messages; it brings its own space, so a typed command's
  // message does not start with one.
  const std::string time = words[0].empty() ? "" : words[0] + " ";
  unsigned long number = 0;
  if (action == "reload") {
    what = words[0].empty() ? "expected 'reload'"
                            : "expected '" + time + "reload' or '" + time + "reload data'";
    event.command = MakerCommand::RELOAD;
    // A typed command has an empty first word, so "reload data" is refused there and accepted in a
    // script.
    event.carries_data = words.size() == 3 && words[2] == "data" && !words[0].empty();
    return words.size() == 2 || event.carries_data;
  }
  if (action == "goto") {
    what = "expected '" + time + "goto SCENE X Y' with the cell's column and row";
    unsigned long x, y;
    // A scene is one name and not a path, so a slash, which data_name_allowed lets through, is
    // refused here.
    if (words.size() != 5 || !data_name_allowed(words[2]) ||
        words[2].find('/') != std::string::npos || !parse_number(words[3], false, 2047, x) ||
        !parse_number(words[4], false, 2047, y))
      return false;
    event.command = MakerCommand::GO_TO;
    event.scene = words[2];
    event.cell_x = int(x);
    event.cell_y = int(y);
    return true;
  }
  if (action == "flag") {
    // Which flags the game has is the game's to say, when the command is taken.
    what = "expected '" + time + "flag set N' or '" + time + "flag clear N'";
    if (words.size() != 4 || (words[2] != "set" && words[2] != "clear") ||
        !parse_number(words[3], false, 65535, number))
      return false;
    event.command = words[2] == "set" ? MakerCommand::SET_FLAG : MakerCommand::CLEAR_FLAG;
    event.flag = int(number);
    return true;
  }
  // is_maker_command admits four words and three were handled above, so what remains is "codes".
  what = "expected '" + time + "codes on' or '" + time + "codes off'";
  if (words.size() != 3 || (words[2] != "on" && words[2] != "off")) return false;
  event.command = words[2] == "on" ? MakerCommand::CODES_ON : MakerCommand::CODES_OFF;
  return true;
}

// This list must match the branches of parse_maker_command: a word added here alone would be read
// there as "codes".
bool is_maker_command(const std::string& word) {
  return word == "reload" || word == "goto" || word == "flag" || word == "codes";
}

// One line without its comment, split into words; false with what set when it is malformed.
bool parse_line(const std::vector<std::string>& words, int line, KeyScript& script,
                std::string& what) {
  // The caller skips empty lines, so words[0] exists and has at least one character.
  if (words[0] == "repeat") {
    if (words.size() == 2 && (words[1] == "on" || words[1] == "off")) {
      KeyEvent setting;
      setting.kind = words[1] == "on" ? KEY_REPEAT_ON : KEY_REPEAT_OFF;
      setting.line = line;
      script.events.push_back(setting);
      return true;
    }
    what = "expected 'repeat on' or 'repeat off'";
    return false;
  }
  if (words[0] == "seed") {
    unsigned long seed;
    if (words.size() != 2 || !parse_number(words[1], false, MAX_SEED, seed)) {
      what = "expected 'seed N' with N from 0 to 4294967295";
      return false;
    }
    // A negative seed means that none was given, so zero is a seed like any other.
    if (script.seed >= 0) {
      what = "a second seed line";
      return false;
    }
    script.seed = long(seed);
    return true;
  }
  if (words[0] == "loaded") return parse_loaded(words, script, what);
  if (words[0] == "data") return parse_data(words, script, what);
  if (words[0] == "language") {
    if (words.size() != 2 || !language_code_allowed(words[1])) {
      what = "expected 'language CODE' with a code such as ko or en_GB";
      return false;
    }
    if (!script.language.empty()) {
      what = "a second language line";
      return false;
    }
    script.language = words[1];
    return true;
  }
  bool known = false;
  // Run lines are tried before the '@' test. When known stays false the line is none of them and
  // reading goes on below.
  if (!parse_run_line(words, script, known, what)) return false;
  if (known) return true;
  if (words[0][0] != '@') {
    what = "unknown line " + quoted_value(words[0]) +
           " (expected @TIME, repeat, seed, loaded, language, game, build, hashes, checkpoint "
           "or data)";
    return false;
  }
  KeyEvent event;
  event.line = line;
  if (!parse_time(words[0], event, what)) return false;
  // Saves, loads and commands vary in their number of words, so they are sorted out before the
  // test for exactly three.
  if (words.size() >= 2 && (words[1] == "save" || words[1] == "load")) {
    if (!parse_save_or_load(words, event, what)) return false;
    script.events.push_back(event);
    return true;
  }
  if (words.size() >= 2 && is_maker_command(words[1])) {
    if (!parse_maker_command(words, event, what)) return false;
    script.events.push_back(event);
    return true;
  }
  if (words.size() != 3) {
    what = "expected '" + words[0] + " press|release|tap KEY', '" + words[0] + " save' or '" +
           words[0] + " load'";
    return false;
  }
  const std::string& action = words[1];
  if (action != "press" && action != "release" && action != "tap") {
    what = "unknown action " + quoted_value(action) +
           " (expected press, release, tap, save, load, reload, goto, flag or codes)";
    return false;
  }
  int code = parse_key(words[2]);
  if (code < 0) {
    what = "unknown key " + quoted_value(words[2]) + " (a key name or a scan code below 0x80)";
    return false;
  }
  // Press and tap use the plain code and release adds the break bit: Esc is 0x01 pressed and 0x81
  // released.
  event.scan_byte = uint8_t(action == "release" ? code | SCAN_BREAK_BIT : code);
  script.events.push_back(event);
  // The copy keeps the line number. The release counts from the present at which the press was
  // really delivered, so the gap holds even when a wait takes the press: "@10 tap A" let in at
  // present 10 gives 0x1E there and 0x9E at present 11.
  if (action == "tap") {
    // A tap is a press, then a release one present later.
    KeyEvent release = event;
    release.kind = KEY_AFTER_PREVIOUS;
    release.present = 1;
    release.scan_byte = uint8_t(code | SCAN_BREAK_BIT);
    script.events.push_back(release);
  }
  return true;
}

}  // namespace

// Reading stops at the first malformed line, and script then holds what came before it. Blank and
// comment lines are counted too, so the number in the message is the line's place in the text.
bool parse_key_script(const std::string& text, const std::string& file_name, KeyScript& script,
                      std::string& error) {
  script = KeyScript();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The cut is made before the split, so a '#' starts a comment even inside a word. Without one,
    // find gives npos and the line stays whole.
    line = line.substr(0, line.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    // Splitting at white space also drops the carriage return of a line that ends in CR LF.
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    std::string what;
    if (!parse_line(words, number, script, what)) {
      error = file_name + ":" + std::to_string(number) + ": " + what;
      return false;
    }
  }
  return true;
}

bool parse_typed_maker_command(const std::string& line, KeyEvent& event, std::string& error) {
  std::istringstream split(line);
  // The empty first word stands where a script line has its time, so the action is words[1] for
  // both and one parser serves them.
  std::vector<std::string> words = {""};
  for (std::string word; split >> word;) words.push_back(word);
  event = KeyEvent();
  if (words.size() < 2 || !is_maker_command(words[1])) {
    error =
        "no maker's command (expected reload, goto SCENE X Y, flag set N, flag clear N, codes on "
        "or codes off)";
    return false;
  }
  // The parser's message goes out as it is, since a typed line has no file or line number.
  return parse_maker_command(words, event, error);
}

// The inverse of parse_hex, in lower case. The loop variable is unsigned so that the shift gives
// an index from 0 to 15: byte 0xC3 becomes "c3".
std::string hex_bytes(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

std::string loaded_line(ScriptLoad load, const std::string& save_bytes) {
  std::string line = std::string("loaded ") + LOAD_WORDS[int(load)];
  // A game that found no save has no bytes to write, and parse_loaded takes "none" without a third
  // word.
  if (load == ScriptLoad::NONE) return line;
  return line + ' ' + hex_bytes(save_bytes);
}

// Gives the words that parse_maker_command reads after the time. A reload's files are not among
// them: they are written apart, one data_line for each.
std::string maker_command_words(const KeyEvent& event) {
  switch (event.command) {
    case MakerCommand::RELOAD: return event.carries_data ? "reload data" : "reload";
    case MakerCommand::GO_TO:
      return "goto " + event.scene + " " + std::to_string(event.cell_x) + " " +
             std::to_string(event.cell_y);
    case MakerCommand::SET_FLAG: return "flag set " + std::to_string(event.flag);
    case MakerCommand::CLEAR_FLAG: return "flag clear " + std::to_string(event.flag);
    case MakerCommand::CODES_ON: return "codes on";
    case MakerCommand::CODES_OFF: return "codes off";
    case MakerCommand::NONE: break;
  }
  return "";
}

std::string data_line(const DataFile& file) {
  // The "-" keeps the line at three words, which parse_data requires, when the file is empty.
  return "data " + file.name + " " + (file.bytes.empty() ? "-" : hex_bytes(file.bytes));
}

// The path doubles as the name in messages, so a mistake on the fourth line reads "PATH:4: ...".
// When the read itself fails, script is left untouched.
bool load_key_script(const std::string& path, KeyScript& script, std::string& error) {
  std::string text;
  if (!read_bounded_file(path, path, FileKinds::REGULAR_OR_PIPE, KEY_SCRIPT_LIMIT, text, error))
    return false;
  return parse_key_script(text, path, script, error);
}
