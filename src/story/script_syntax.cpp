/*
 * Recognises the parts of the script language by comparing the start of a line with fixed text.
 * The functions keep no state and hand back pointers into the caller's line, which must therefore
 * outlive them.
 */
#include "story/script_syntax.h"

#include <cstring>

bool prefix_match(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The order must follow ScriptCommand, because match_command turns the index into the command.
const char* const command_keywords[COMMAND_COUNT] = {
    "if set flag(", "if not flag(", "set flag(", "not flag(", "map ",      "str ",
    "move ",        "mset ",        "delay ",    "direct ",   "run talk(",
};

const Speaker speakers[SPEAKER_COUNT] = {
    {"\x88\x61\x90\x61", "W5.FCE", 5, 27},          // 가나
    {"\x94\x61\x9C\x61\xA0\x61", "M7.FCE", 5, 53},  // 다라마
    {"\xA4\x61\xAC\x61\xB4\x61", "M6.FCE", 5, 53},  // 바사아
};

ScriptLineKind script_line_kind(const char* line) {
  if (line[0] == '\'') return LINE_COMMENT;
  // Must come before the single "#" test, which would also accept "##".
  if (prefix_match(line, "##")) return LINE_SECTION_END;
  if (line[0] == '#') return LINE_COMMAND;
  return LINE_TEXT;
}

// With a skip count of 1, a nested "#if" makes it 2, its "#endif" 1 again, and the next "#endif"
// 0.
int skip_count_change(const char* line) {
  if (prefix_match(line, "#if")) return 1;
  if (prefix_match(line, "#endif")) return -1;
  return 0;
}

ScriptCommand match_command(const char* text, const char** argument) {
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    if (prefix_match(text, command_keywords[i])) {
      *argument = text + std::strlen(command_keywords[i]);
      return ScriptCommand(i);
    }
  }
  return COMMAND_NONE;
}

bool else_line(const char* line) {
  // Index 5 is read only after five characters matched, so it is at worst the terminator.
  // "#elsewhere" is refused.
  return prefix_match(line, "#else") && (line[5] == '\0' || line[5] == ' ');
}

bool choice_line(const char* line) { return prefix_match(line, "#choice "); }

bool parse_choice(const char* line, const char** flag_argument, const char** text) {
  constexpr const char* OPENING = "#choice flag(";
  if (!prefix_match(line, OPENING)) return false;
  *flag_argument = line + std::strlen(OPENING);
  const char* close = std::strchr(*flag_argument, ')');
  if (!close) return false;
  *text = close + 1;
  // Only one blank is dropped: "#choice flag(12) Yes" gives "12) Yes" as the argument and "Yes" as
  // the text.
  if (**text == ' ') ++*text;
  return true;
}

bool scene_name_allowed(const char* name) {
  if (name[0] == '\0' || std::strstr(name, "..")) return false;
  // Read as unsigned, so that Johab bytes of 0x80 and above do not count as control bytes.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p == '/' || *p == '\\' || *p < 0x20) return false;
  }
  return true;
}
