#include "host/storage/screenshot_folder.h"

#include <cstdlib>
#include <fstream>

namespace {

// The pictures folder from a user-dirs.dirs line: XDG_PICTURES_DIR="$HOME/Pictures". The file
// allows only a path starting with $HOME/ or an absolute one.
std::string pictures_folder_in(const std::string& path, const std::string& home) {
  std::ifstream file(path);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(file, line)) {
    if (line.rfind(key, 0) != 0) continue;
    size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
    return value.rfind('/', 0) == 0 ? value : "";
  }
  return "";
}

}  // namespace

std::string default_screenshot_folder() {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return "";
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  std::string config = config_home && config_home[0] == '/' ? std::string(config_home)
                                                            : std::string(home) + "/.config";
  std::string pictures = pictures_folder_in(config + "/user-dirs.dirs", home);
  // A pictures folder set to the home itself means the desktop has none of its own.
  if (pictures.empty() || pictures == home || pictures == std::string(home) + "/") {
    pictures = std::string(home) + "/Pictures";
  }
  return pictures + "/rpg";
}
