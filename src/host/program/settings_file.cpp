/*
 * Finds, reads and rewrites the user's settings file of "name = value" lines. Reading passes each
 * pair to apply_setting, which changes the caller's HostOptions in place; updating goes the other
 * way, taking the text of the named settings from setting_text and merging it into the lines
 * already there. Both treat a missing file as empty, and both return false with a message in error
 * when the file cannot be read.
 */
#include "host/program/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "files/whole_file.h"
#include "platform/bounded_read.h"
#include "platform/report.h"

namespace {

// Also strips "\r", because getline splits only at "\n" and leaves it on lines ending in CRLF: "
// seed = 5\r" becomes "seed = 5".
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Returns "" when neither variable gives a folder; update_settings_file then refuses to save.
std::string default_settings_path() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (config_home && config_home[0] == '/') return std::string(config_home) + "/rpg/rpg.ini";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/rpg/rpg.ini";
  return "";
}

bool read_settings_file(const std::string& path, HostOptions& options, std::string& error) {
  std::error_code unused;
  if (!std::filesystem::exists(path, unused)) return true;
  // A settings file is a few lines; the bound keeps a FIFO or a huge file from stalling start-up.
  std::string text, why;
  if (!read_bounded_file(path, path, FileKinds::REGULAR, {65536, "a settings file"}, text, why)) {
    error = why + " (the settings file)";
    return false;
  }
  // Editors on some systems begin a UTF-8 file with a byte order mark.
  const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (text.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0)
    text.erase(0, BYTE_ORDER_MARK.size());
  std::istringstream file(text);
  std::string line;
  // Blank and comment lines count too, so the number in a warning matches the one an editor shows.
  for (int number = 1; std::getline(file, line); ++number) {
    std::string text = trimmed(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    size_t equals = text.find('=');
    try {
      if (equals == std::string::npos) throw UsageError{"no '=' between a name and a value"};
      // A value read up to a NUL byte would pass for what comes before it.
      if (text.find('\0') != std::string::npos) throw UsageError{"a NUL byte in the line"};
      // Splits at the first '=', so a value may hold more of them: "title = a=b" gives "title" and
      // "a=b". A refused line costs only itself, as the loop goes on.
      apply_setting(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)), options);
    } catch (const UsageError& problem) {
      report_warning(path + ": line " + std::to_string(number) + ": " + problem.message +
                     "; the default stays");
    }
  }
  if (file.bad()) {
    error = path + ": the settings file could not be read to its end";
    return false;
  }
  return true;
}

bool update_settings_file(const std::string& path, const std::vector<std::string>& names,
                          const HostOptions& options, std::string& error) {
  if (path.empty()) {
    error = "no settings file: no home folder (give --config FILE)";
    return false;
  }
  std::string text;
  std::error_code unused;
  if (std::filesystem::exists(path, unused)) {
    std::string why;
    // Stops here rather than going on with empty text, which would replace the user's file with
    // only the changed settings.
    if (!read_bounded_file(path, path, FileKinds::REGULAR, {65536, "a settings file"}, text, why)) {
      error = why;
      return false;
    }
  }
  // The names still to be written; whatever no line of the file takes is appended at the end.
  std::set<std::string> left(names.begin(), names.end());
  std::istringstream lines(text);
  std::string out, line;
  while (std::getline(lines, line)) {
    std::string trimmed_line = trimmed(line);
    size_t equals = trimmed_line.find('=');
    std::string name = equals == std::string::npos ? "" : trimmed(trimmed_line.substr(0, equals));
    if (trimmed_line[0] != '#' && trimmed_line[0] != ';' && left.count(name)) {
      line = name + " = " + setting_text(name, options);
      left.erase(name);
    }
    // Other lines, comments included, are copied untrimmed and in place.
    out += line + "\n";
  }
  // In the order the screen changed them.
  for (const std::string& name : names) {
    if (!left.count(name)) continue;
    out += name + " = " + setting_text(name, options) + "\n";
    // A name listed twice is appended once.
    left.erase(name);
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), unused);
  return write_whole_file(path, out, Durability::SYNCED, error);
}
