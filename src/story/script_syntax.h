// The talk-script language as the game reads it, shared by the interpreter and the tools that
// check scripts: the kinds of lines, the command keywords in the order they are tried, and the
// speakers whose names start a speaker line.
#pragma once
#include <cstdint>

enum ScriptLineKind : uint8_t { LINE_COMMENT, LINE_SECTION_END, LINE_COMMAND, LINE_TEXT };

// True when s begins with prefix: how keywords and speaker names are recognised.
bool prefix_match(const char* s, const char* prefix);

// Told by the first characters alone: "'" comment, "##" section end, "#" command, else text.
ScriptLineKind script_line_kind(const char* line);

// What a line means to the count of blocks being skipped: +1 for any line that begins with
// "#if" (a condition or not), -1 for "#endif", 0 otherwise.
int skip_count_change(const char* line);

enum ScriptCommand : uint8_t {
  COMMAND_IF_SET_FLAG,
  COMMAND_IF_NOT_FLAG,
  COMMAND_SET_FLAG,
  COMMAND_NOT_FLAG,
  COMMAND_MAP,
  COMMAND_STR,
  COMMAND_MOVE,
  COMMAND_MSET,
  COMMAND_DELAY,
  COMMAND_DIRECT,
  COMMAND_RUN_TALK,
  COMMAND_COUNT,
  COMMAND_NONE = COMMAND_COUNT,
};

// Each keyword includes its trailing blank or "("; the argument starts right after it.
extern const char* const command_keywords[COMMAND_COUNT];

// The first command whose keyword begins text (a command line after its "#"), with *argument
// set to the text after the keyword; COMMAND_NONE when no keyword matches.
ScriptCommand match_command(const char* text, const char** argument);

struct Speaker {
  const char* name;  // Johab
  const char* portrait;
  int16_t x;
  int16_t y;
};

constexpr int SPEAKER_COUNT = 3;
// Tested in this order; every row whose name follows the "[" of a speaker line draws.
extern const Speaker speakers[SPEAKER_COUNT];

// The extended script (a game file's "script = extended"); in the designed game these lines are
// commands that match no keyword. "#else" stands alone or is followed by a blank.
bool else_line(const char* line);
// "#choice flag(N) TEXT", one line an option; a choice is two or three such lines in a row.
constexpr int CHOICE_MIN_OPTIONS = 2;
constexpr int CHOICE_MAX_OPTIONS = 3;
bool choice_line(const char* line);
// The option's flag argument (from its digits) and its text; false when the line is not
// "#choice flag(" with a ")" after the number.
bool parse_choice(const char* line, const char** flag_argument, const char** text);

// Scene names come from scripts and must stay inside the data folder: not empty, no "..",
// no path separators, no control bytes.
bool scene_name_allowed(const char* name);
