// rpgkit tlk: talk scripts (.TLK, DOS text in Johab) from UTF-8 text, and back.
#include <iconv.h>
#include <locale.h>

#include <cstdio>

#include "cli.h"
#include "command.h"
#include "command_hint.h"
#include "platform/terminal_text.h"
#include "source_builds.h"
#include "story/script_syntax.h"
#include "tool_files.h"

namespace {

constexpr size_t GAME_LINE_BYTES = 79;  // the game reads lines in pieces of this many bytes
constexpr uint8_t END_OF_FILE_BYTE = 0x1A;

// One glibc conversion, used a character at a time so that a fault names its character.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw ToolFailure{std::string("iconv: no conversion from ") + from + " to " + to};
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // False when the text has no form in the target encoding.
  bool convert(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == size_t(-1) || src_left != 0) return false;
    if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == size_t(-1)) return false;
    out.assign(buffer, size_t(dst - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

// The length of the UTF-8 sequence at text[at] and its code point; 0 when it is not valid UTF-8.
size_t utf8_sequence(const std::string& text, size_t at, uint32_t& code) {
  const uint8_t lead = uint8_t(text[at]);
  const size_t length = lead >= 0xF5   ? 0
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2
                                       : 0;
  if (length == 0 || at + length > text.size()) return 0;
  code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) return 0;
  return length;
}

std::string describe(uint32_t code, const std::string& utf8) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
  return utf8.empty() ? text : std::string(text) + " \"" + utf8 + "\"";
}

// Johab lead bytes 0x84 to 0xD3 are the composed Hangul region, which the game's Hangul font
// draws from its jamo pieces (syllables, and single jamo with fill codes); the symbol and hanja
// regions after it come out blank or as stray strokes.
constexpr uint8_t JOHAB_HANGUL_LEAD_FIRST = 0x84;
constexpr uint8_t JOHAB_HANGUL_LEAD_LAST = 0xD3;

// The ASCII that a maker most likely meant by a typographic character, or nullptr.
const char* ascii_for(uint32_t code) {
  static const struct {
    uint32_t code;
    const char* ascii;
  } table[] = {
      {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},  {0x2032, "'"},  {0x201C, "\""},
      {0x201D, "\""},  {0x201E, "\""}, {0x2033, "\""}, {0x00AB, "\""}, {0x00BB, "\""},
      {0x2026, "..."}, {0x2013, "-"},  {0x2014, "-"},  {0x2012, "-"},  {0x2212, "-"},
      {0x2010, "-"},   {0x2011, "-"},  {0x00A0, " "},  {0x2009, " "},  {0x202F, " "},
      {0x3000, " "},   {0x2022, "*"},  {0x00B7, "."},  {0x00D7, "x"},  {0x2039, "<"},
      {0x203A, ">"},   {0xFF01, "!"},  {0xFF1F, "?"},  {0xFF0C, ","},  {0xFF0E, "."},
      {0x3002, "."},   {0xFF5E, "~"},
  };
  for (const auto& entry : table) {
    if (entry.code == code) return entry.ascii;
  }
  return nullptr;
}

// The letters without their accents, as glibc spells them in ASCII ("e" for "é", "ss" for
// "ß"); "" when it knows no spelling. Its transliteration needs a UTF-8 character type.
std::string transliterated(const std::string& utf8) {
  locale_t utf8_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (!utf8_locale) return "";
  locale_t previous = uselocale(utf8_locale);
  std::string ascii;
  {
    Converter to_ascii("ASCII//TRANSLIT", "UTF-8");
    if (!to_ascii.convert(utf8, ascii) || ascii.find('?') != std::string::npos) ascii.clear();
  }
  uselocale(previous);
  freelocale(utf8_locale);
  return ascii;
}

// Why the game cannot show a character, and what to write instead.
std::string not_drawable(uint32_t code, const std::string& utf8) {
  std::string what = "character " + describe(code, utf8) +
                     " is neither printable ASCII nor Hangul: the game shows only those two";
  std::string ascii = ascii_for(code) ? ascii_for(code) : transliterated(utf8);
  if (!ascii.empty()) what += "; write \"" + ascii + "\" instead";
  return what;
}

}  // namespace

namespace {

std::vector<SourceLine> split_lines(const std::string& text, const std::string& file) {
  std::vector<SourceLine> lines;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    SourceLine line;
    line.file = file;
    line.line = ++number;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      line.text = text.substr(start);
      line.ended = false;
      lines.push_back(line);
      break;
    }
    const size_t length = end > start && text[end - 1] == '\r' ? end - start - 1 : end - start;
    line.text = text.substr(start, length);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<SourceLine> read_source_lines(const std::string& source_path) {
  const std::vector<uint8_t> bytes = read_bytes(source_path);
  std::string text(bytes.begin(), bytes.end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte order mark some editors add
  return split_lines(text, source_path);
}

std::string johab_script(const std::vector<SourceLine>& lines, bool warn_long_lines) {
  Converter to_johab("JOHAB", "UTF-8");
  std::string out;
  for (const SourceLine& line : lines) {
    std::string johab;
    int column = 0;  // in characters, from 1
    for (size_t at = 0; at < line.text.size();) {
      ++column;
      const uint8_t byte = uint8_t(line.text[at]);
      const auto refuse = [&](const std::string& what) {
        if (line.translated)
          fail_at(line.file, line.line,
                  "character " + std::to_string(column) + " of the translation: " + what);
        fail_at(line.file, line.line, column, what);
      };
      if (byte == '\r') refuse("carriage return inside a line (the game drops it)");
      if (byte == '\n') refuse("line feed: a translation is one line");
      if (byte == END_OF_FILE_BYTE) refuse("character U+001A ends a DOS text file");
      if (byte == 0) refuse("NUL character");
      if (byte == '\t') refuse("tab: the game draws it as a stray glyph; use spaces");
      if (byte < 0x20 || byte == 0x7F) refuse(not_drawable(byte, ""));
      // One-byte characters stay as they are: the game draws them with its Latin font.
      if (byte < 0x80) {
        johab += char(byte);
        ++at;
        continue;
      }
      uint32_t code = 0;
      const size_t length = utf8_sequence(line.text, at, code);
      if (length == 0) refuse("not valid UTF-8");
      const std::string utf8 = line.text.substr(at, length);
      std::string pair;
      if (!to_johab.convert(utf8, pair) || pair.size() != 2 ||
          uint8_t(pair[0]) < JOHAB_HANGUL_LEAD_FIRST || uint8_t(pair[0]) > JOHAB_HANGUL_LEAD_LAST)
        refuse(not_drawable(code, utf8));
      johab += pair;
      at += length;
    }
    if (warn_long_lines && johab.size() > GAME_LINE_BYTES)
      warn(line.file, line.line,
           std::to_string(johab.size()) + " bytes in Johab; the game shows it in pieces of 79");
    out += johab;
    if (line.ended) out += "\r\n";
  }
  return out;
}

std::string build_talk_script(const std::string& source_path, bool warn_long_lines) {
  return johab_script(read_source_lines(source_path), warn_long_lines);
}

namespace {

// A "#" line that the game ignores is a slip the maker wants to hear of before playing.
void warn_unknown_commands(const std::string& source, const std::string& script) {
  int number = 0;
  for (size_t at = 0; at < script.size();) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    std::string line = script.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number;
    at = end + 1;
    if (script_line_kind(line.c_str()) != LINE_COMMAND) continue;
    // What "#else" and "#choice" are depends on the game file, which rpgkit check reads.
    if (else_line(line.c_str()) || choice_line(line.c_str())) continue;
    const std::string fault = command_line_fault(line.c_str(), johab_for_terminal(line));
    if (!fault.empty()) warn(source, number, fault);
  }
}

void build(const ParsedArgs& args) {
  const std::string script = build_talk_script(args.input);
  warn_unknown_commands(args.input, script);
  write_text(args.output, script);
}

std::string hex_pair(uint8_t lead, uint8_t trail) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X 0x%02X", lead, trail);
  return text;
}

void export_text(const ParsedArgs& args) {
  std::vector<uint8_t> bytes = read_bytes(args.input);
  std::string text(bytes.begin(), bytes.end());
  const size_t stop = text.find(char(END_OF_FILE_BYTE));
  if (stop != std::string::npos) {
    if (stop + 1 < text.size())
      warn(args.input, 0, "bytes after the end-of-file mark 0x1A are not kept");
    text.erase(stop);
  }
  Converter to_utf8("UTF-8", "JOHAB");
  Converter to_johab("JOHAB", "UTF-8");
  std::string out;
  for (const SourceLine& line : split_lines(text, args.input)) {
    const int number = line.line;
    for (size_t at = 0; at < line.text.size();) {
      const uint8_t byte = uint8_t(line.text[at]);
      if (byte == '\r') {  // the game drops every carriage return
        warn(args.input, number, "carriage return inside a line is not kept");
        ++at;
        continue;
      }
      if (byte < 0x80) {
        out += char(byte);
        ++at;
        continue;
      }
      if (at + 1 == line.text.size())
        fail_at(args.input, number, "line ends inside a two-byte character");
      const std::string pair = line.text.substr(at, 2);
      std::string utf8, back;
      // Only characters that come back as the same two bytes keep the round trip exact.
      if (!to_utf8.convert(pair, utf8) || !to_johab.convert(utf8, back) || back != pair)
        fail_at(args.input, number,
                "bytes " + hex_pair(uint8_t(pair[0]), uint8_t(pair[1])) +
                    " are not a Johab character with a Unicode form");
      out += utf8;
      at += 2;
    }
    if (line.ended) out += '\n';
  }
  write_text(args.output, out);
}

int run(int argc, char** argv) {
  return run_actions(
      "tlk",
      "Talk scripts are DOS text in Johab with CR LF line ends; the sources are UTF-8\n"
      "with LF (or CR LF) line ends. Lines above 79 Johab bytes give a warning, and so\n"
      "do \"#\" lines that the game ignores (no command begins them), with the nearest command.",
      {{"build", "tlk build IN.txt -o OUT.TLK", {}, build},
       {"export", "tlk export IN.TLK -o OUT.txt", {}, export_text}},
      argc, argv);
}

const RegisterCommand registered{
    {"tlk", "talk scripts (.TLK, Johab) from UTF-8 text, and back", run}};

}  // namespace
