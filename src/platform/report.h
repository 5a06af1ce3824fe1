// The engine's one voice on stderr: "rpg: FILE: problem" for errors, "rpg: FILE: what was done"
// for notes of things that went right, "rpg: warning: ..." for faults the run survives. Every layer
// reports through these, and the text is escaped on its way out (terminal_text.h).
#pragma once
#include <string>

void report_error(const std::string& message);
void report_warning(const std::string& message);
void report_note(const std::string& message);
// printf-style forms of the same.
void report_errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_warningf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_notef(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value the user gave, quoted for a message ('value'); one longer than a line can show is cut,
// with its length: 'aaaa...' (60000 bytes).
std::string quoted_value(const std::string& value);
