// What rpgkit check found, printed in file and line order: warnings (what will misbehave) and
// notes (what the game allows but may not be meant).
#pragma once
#include <map>
#include <string>
#include <vector>

class CheckReport {
 public:
  // Notes are printed only when verbose; they are counted either way.
  explicit CheckReport(bool verbose) : verbose_(verbose) {}
  // Line 0: the file as a whole.
  void warn(const std::string& file, int line, const std::string& what);
  void note(const std::string& file, int line, const std::string& what);
  // "rpgkit check: FILE:LINE: warning: what" (or "note:") on stderr through tool_say, each
  // file's lines in order; the number of warnings, the ones left out included. Entries of one
  // file that differ only in their numbers are of one kind: past SHOWN_PER_KIND of a kind, one
  // line counts the rest.
  int print() const;
  int note_count() const;
  static constexpr int SHOWN_PER_KIND = 10;

  // Shows a file under another name, and its lines through a map (built line -> source line)
  // when one is given: for checks of built files whose sources the maker edits.
  void show_as(const std::string& file, const std::string& source,
               const std::vector<int>& lines = {});
  // Shows every other file of a folder as a file of another: a scratch folder's as the data
  // folder's, missing ones too.
  void show_folder_as(const std::string& folder, const std::string& shown_folder);
  // "FILE:LINE" (or "FILE" for line 0) as the report shows that place.
  std::string place(const std::string& file, int line) const;

 private:
  struct Entry {
    size_t file_index;
    int line;
    bool warning;
    std::string text;
  };
  struct Source {
    std::string file;
    std::vector<int> lines;  // index: the built file's line
  };
  bool verbose_;
  std::vector<std::string> files_;
  std::vector<Entry> entries_;
  std::map<std::string, Source> sources_;
  std::string folder_, shown_folder_;

  // The file and line as the report shows them.
  std::pair<std::string, int> shown_place(const std::string& file, int line) const;
  void add(const std::string& file, int line, bool warning, const std::string& what);
};

// Script text for a message: its Hangul as UTF-8, printable ASCII as it is, other bytes as \xNN.
std::string shown(const std::string& text);
