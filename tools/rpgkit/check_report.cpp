/*
 * Gathers warnings and notes while the checks run and prints them together at the end, grouped by
 * file and sorted by line. The shown file and line are worked out when an entry is added, not when
 * it is printed, so show_as() and show_folder_as() must be called before the entries they are
 * meant to affect. Printing works on a copy and leaves the gathered entries as they were.
 */
#include "check_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/terminal_text.h"
#include "tool_voice.h"

void CheckReport::warn(const std::string& file, int line, const std::string& what) {
  add(file, line, true, what);
}

void CheckReport::note(const std::string& file, int line, const std::string& what) {
  add(file, line, false, what);
}

void CheckReport::show_as(const std::string& file, const std::string& source,
                          const std::vector<int>& lines) {
  sources_[file] = {source, lines};
}

int CheckReport::note_count() const {
  return int(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.warning; }));
}

void CheckReport::show_folder_as(const std::string& folder, const std::string& shown_folder) {
  folder_ = folder;
  shown_folder_ = shown_folder;
}

std::pair<std::string, int> CheckReport::shown_place(const std::string& built_file,
                                                     int built_line) const {
  std::string file = built_file;
  int line = built_line;
  const auto source = sources_.find(built_file);
  if (source != sources_.end()) {
    file = source->second.file;
    const std::vector<int>& lines = source->second.lines;
    if (line > 0 && size_t(line) < lines.size()) line = lines[size_t(line)];
  } else if (!folder_.empty() && file.rfind(folder_ + "/", 0) == 0) {
    file = shown_folder_ + file.substr(folder_.size());
  }
  return {file, line};
}

std::string CheckReport::place(const std::string& file, int line) const {
  const auto [shown_file, shown_line] = shown_place(file, line);
  return shown_line > 0 ? shown_file + ":" + std::to_string(shown_line) : shown_file;
}

void CheckReport::add(const std::string& built_file, int built_line, bool warning,
                      const std::string& what) {
  const auto [file, line] = shown_place(built_file, built_line);
  // The search uses the shown name, so built files with one source share an index. Indexes follow
  // the order of first report, which becomes the order of files in print().
  auto found = std::find(files_.begin(), files_.end(), file);
  size_t index = size_t(found - files_.begin());
  if (found == files_.end()) files_.push_back(file);
  entries_.push_back({index, line, warning, what});
}

namespace {

// A file, whether a warning, and the text without its digits.
using Kind = std::tuple<size_t, bool, std::string>;

// Makes messages that differ only in numbers equal: "reaches row 140" and "reaches row 9" both
// become "reaches row ".
std::string without_digits(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c < '0' || c > '9') out += c;
  }
  return out;
}

}  // namespace

int CheckReport::print() const {
  std::vector<Entry> sorted = entries_;
  // The stable sort keeps entries of the same line in the order they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    return a.file_index != b.file_index ? a.file_index < b.file_index : a.line < b.line;
  });
  // The totals are needed before printing starts, because the count of what is left out is printed
  // right after the last entry shown.
  std::map<Kind, int> of_kind;
  for (const Entry& e : sorted) ++of_kind[{e.file_index, e.warning, without_digits(e.text)}];
  std::map<Kind, int> shown;
  int warnings = 0;
  for (const Entry& e : sorted) {
    // Counted before the skips below, so the result includes warnings that are not printed.
    warnings += e.warning;
    if (!e.warning && !verbose_) continue;
    const Kind kind{e.file_index, e.warning, without_digits(e.text)};
    const int count = ++shown[kind];
    if (count > SHOWN_PER_KIND) continue;
    const Label label = e.warning ? Label::WARNING : Label::NOTE;
    const std::string& file = files_[e.file_index];
    tool_say(label, file, e.line, e.text);
    // With 14 of a kind, the tenth is followed by "4 more"; with exactly 10, nothing is left out
    // and no such line appears.
    const int left_out = of_kind[kind] - SHOWN_PER_KIND;
    if (count == SHOWN_PER_KIND && left_out > 0) {
      tool_say(label, file, 0,
               std::to_string(left_out) + " more " + (e.warning ? "warnings" : "notes") +
                   " like the one above, not shown");
    }
  }
  return warnings;
}

std::string shown(const std::string& text) { return johab_for_terminal(text); }
