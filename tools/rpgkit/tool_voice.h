// rpgkit's one voice on stderr: every line it prints there comes through tool_say, escaped
// on its way out (platform/terminal_text.h).
#pragma once
#include <string>

enum class Label { NONE, WARNING, NOTE };

// The subcommand whose lines follow ("" before one is chosen: the lines say "rpgkit: ").
void set_tool_command(const char* command);
// "rpgkit CMD: FILE:LINE: warning: what" ("note: " for a note, nothing for an error or a
// summary). Line 0: no line; an empty file: no place at all.
void tool_say(Label label, const std::string& file, int line, const std::string& what);
// A usage error: "rpgkit CMD: what (see 'rpgkit CMD --help')".
void tool_say_usage(const std::string& what);
