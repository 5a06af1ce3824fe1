// Talk-script lines as the game reads them: pieces of at most 79 bytes through an 80-byte
// buffer, the line feed removed, with the file name and line number kept for warnings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_text.h"

constexpr int SCRIPT_LINE_BYTES = 80;

class ScriptLines {
 public:
  // False when the file cannot be read; it then reads as an empty script.
  bool open(const char* name);
  // The same file from a text already read and translated.
  void open_text(const char* name, std::shared_ptr<const std::string> text);
  std::shared_ptr<const std::string> text() const { return file_.text(); }
  // The next piece into line (SCRIPT_LINE_BYTES bytes); false at the end of the file.
  bool next(char* line);
  // "rpg: warning: NAME:LINE: message" on stderr, LINE being the line of the last piece read.
  void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The file's line that the last piece came from, counting from 1; pieces of a long line
  // share it.
  int line_number() const { return line_number_; }

 private:
  DosTextFile file_;
  std::string name_;
  bool opened_ = false;
  int line_number_ = 0;
  bool piece_ended_line_ = true;
};

// The decimal conversion of script numbers: white space skipped, an optional sign, the digits
// after it; no digits give 0. Kept as 16 bits, so 65537 reads as 1.
int16_t script_number(const char* text);
