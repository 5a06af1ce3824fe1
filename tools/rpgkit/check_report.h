// What rpgkit check found, printed in file and line order: warnings (what will misbehave) and
// notes (what the game allows but may not be meant).
#pragma once
#include <string>
#include <vector>

class CheckReport {
 public:
  // Line 0: the file as a whole.
  void warn(const std::string& file, int line, const std::string& what);
  void note(const std::string& file, int line, const std::string& what);
  // "rpgkit check: FILE:LINE: warning: what" (or "note:") on stderr through tool_say, each
  // file's lines in order; the number of warnings, the ones left out included. Entries of one
  // file that differ only in their numbers are of one kind: past SHOWN_PER_KIND of a kind, one
  // line counts the rest.
  int print() const;
  static constexpr int SHOWN_PER_KIND = 10;

 private:
  struct Entry {
    size_t file_index;
    int line;
    bool warning;
    std::string text;
  };
  std::vector<std::string> files_;
  std::vector<Entry> entries_;

  void add(const std::string& file, int line, bool warning, const std::string& what);
};

// Script text for a message: printable ASCII as it is, other bytes (Johab, control) as \xNN.
std::string shown(const std::string& text);
