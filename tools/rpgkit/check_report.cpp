#include "check_report.h"

#include <algorithm>
#include <cstdio>

void CheckReport::warn(const std::string& file, int line, const std::string& what) { add(file, line, true, what); }

void CheckReport::note(const std::string& file, int line, const std::string& what) { add(file, line, false, what); }

void CheckReport::add(const std::string& file, int line, bool warning, const std::string& what) {
  auto found = std::find(files_.begin(), files_.end(), file);
  size_t index = size_t(found - files_.begin());
  if (found == files_.end()) files_.push_back(file);
  entries_.push_back({index, line, warning, what});
}

int CheckReport::print() const {
  std::vector<Entry> sorted = entries_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    return a.file_index != b.file_index ? a.file_index < b.file_index : a.line < b.line;
  });
  int warnings = 0;
  for (const Entry& e : sorted) {
    const std::string where = files_[e.file_index] + (e.line > 0 ? ":" + std::to_string(e.line) : "");
    std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), e.warning ? "warning" : "note", e.text.c_str());
    warnings += e.warning;
  }
  return warnings;
}

std::string shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}
