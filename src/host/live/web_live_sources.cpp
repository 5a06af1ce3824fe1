// The browser has no sources folder to build or watch: live play is the program's on a computer.
#include "host/live/live_sources.h"

void set_live_sources(const std::string&, const std::string&, const std::string&) {}
bool live_sources_set() { return false; }
const std::string& live_sources_folder() {
  static const std::string none;
  return none;
}
SourceBuild build_live_sources() { return {false, "live play needs the program on a computer"}; }
bool watch_live_sources(std::string& error) {
  error = "live play needs the program on a computer";
  return false;
}
bool live_sources_changed() { return false; }
void stop_live_sources() {}
std::string rpgkit_beside_program() { return "rpgkit"; }
bool take_terminal_line(std::string&) { return false; }
