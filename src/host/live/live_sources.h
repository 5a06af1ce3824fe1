// Live play's sources folder: the data folder made from it by rpgkit build (the recipe is
// rpgkit's, rpgkit build --help), and a watch on it for the window.
#pragma once
#include <string>

struct SourceBuild {
  bool ok = false;
  std::string messages;  // what rpgkit said on stderr
};

// The sources folder, the data folder it is built into, and the rpgkit program that builds it.
void set_live_sources(const std::string& sources, const std::string& data,
                      const std::string& rpgkit);
bool live_sources_set();
const std::string& live_sources_folder();
// Runs rpgkit build once and waits for it.
SourceBuild build_live_sources();
// Starts watching the folder and its subfolders; false with error when it cannot.
bool watch_live_sources(std::string& error);
// True once a file of the sources has changed and then nothing for a moment (an editor's save
// is often several writes); never blocks.
bool live_sources_changed();
void stop_live_sources();
// A whole line typed on the terminal the game was started from (the maker's commands), while
// the sources are watched; never blocks.
bool take_terminal_line(std::string& line);
// rpgkit beside this program, else on the PATH.
std::string rpgkit_beside_program();
