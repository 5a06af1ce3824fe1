/*
 * Feeds a script to its reader in buffer-sized pieces while tracking which line of the file each
 * piece belongs to, so that warnings can name it. One of the two opening methods must come before
 * next(); both restart the count. script_number converts the numbers found in such lines.
 */
#include "story/script_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/report.h"
#include "platform/terminal_text.h"

bool ScriptLines::open(const char* name) {
  name_ = name;
  line_number_ = 0;
  piece_ended_line_ = true;
  opened_ = file_.open(name);
  return opened_;
}

void ScriptLines::open_text(const char* name, std::shared_ptr<const std::string> text) {
  name_ = name;
  line_number_ = 0;
  piece_ended_line_ = true;
  file_.open_text(std::move(text));
  opened_ = true;
}

bool ScriptLines::next(char* line) {
  if (!opened_) return false;
  // Zeroed first so the line feed can be found even after a 0x00 byte in the piece.
  std::memset(line, 0, SCRIPT_LINE_BYTES);
  if (!file_.read_line(line, SCRIPT_LINE_BYTES)) return false;
  // Only a piece that follows a line feed starts a new line: a line of 200 bytes arrives as
  // several pieces under one number.
  if (piece_ended_line_) ++line_number_;
  piece_ended_line_ = std::memchr(line, '\n', SCRIPT_LINE_BYTES - 1) != nullptr;
  // The length ends at the first zero byte, so a line feed beyond one is counted above but not
  // removed here.
  size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
  return true;
}

void ScriptLines::warn(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // The script's name and the excerpts in the message are Johab, as the script is.
  report_warningf("%s:%d: %s", johab_for_terminal(name_).c_str(), line_number_,
                  johab_for_terminal(message).c_str());
}

int16_t script_number(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint16_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = uint16_t(value * 10 + (*p - '0'));
  // The 16 bits are then read as signed: "40000" gives -25536.
  return int16_t(negative ? uint16_t(-value) : value);
}
