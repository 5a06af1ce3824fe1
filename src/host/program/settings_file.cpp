#include "host/program/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/bounded_read.h"
#include "platform/report.h"

namespace {

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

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
  for (int number = 1; std::getline(file, line); ++number) {
    std::string text = trimmed(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    size_t equals = text.find('=');
    try {
      if (equals == std::string::npos) throw UsageError{"no '=' between a name and a value"};
      // A value read up to a NUL byte would pass for what comes before it.
      if (text.find('\0') != std::string::npos) throw UsageError{"a NUL byte in the line"};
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
