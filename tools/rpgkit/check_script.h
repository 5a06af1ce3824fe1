// Talk scripts read through the game's own line reader, and the checks of their lines.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check_report.h"

struct ScriptPiece {
  int line;          // the file's line; the pieces of a long line share it
  std::string text;  // as the game sees it: up to a 0x00 byte, without the line feed
};

struct Script {
  bool found = false;
  std::string fault;  // why it could not be read, when it was not found
  std::vector<ScriptPiece> pieces;
  std::map<int16_t, int> sections;  // section number -> line of the header that the game uses
};

// Each scene's script, read once.
class ScriptLibrary {
 public:
  const Script& of(const std::string& scene);

 private:
  std::map<std::string, Script> scripts_;
};

// The file name of one of a scene's files and how a report names it (its place in the data
// folder).
std::string scene_file(const std::string& scene, const char* extension);
std::string shown_path(const std::string& name);
bool data_file_exists(const std::string& name);
// A 0x1A byte ends a DOS text file for the game: warns at its line when bytes follow it. The
// position of the byte, or the size when there is none.
size_t check_end_of_file_byte(const std::string& bytes, const std::string& file,
                              CheckReport& report);

// Where a "move " command puts the player: in the scene the command runs in (after a "map " in
// its section, the new scene).
struct PlayerPlacement {
  std::string scene;
  int16_t col;
  int16_t row;
  std::string file;  // the script holding the command, as the report names it
  int line;
};

// A line of a script, as the report names it.
struct ScriptPlace {
  std::string file;
  int line;
};

// What the checks of the scripts learn for the checks that follow them.
struct ScriptFindings {
  std::vector<std::string> reached;  // scenes that "map " reaches, both of their files present
  std::map<std::string, ScriptPlace> first_map;  // scene -> the first "map " that reaches it
  std::vector<PlayerPlacement> placements;
  std::set<std::string> entered_by_map;  // every scene named by a "map " that can change the scene
  std::map<std::string, int>
      shown_early;  // scene -> line of section 0 that shows before the camera moves
  std::map<int, ScriptPlace> speakers;  // row of game_speakers() -> the first line naming it
};

// Warns about everything in the scene's script that misbehaves, and adds what it learns.
void check_script(const std::string& scene, ScriptLibrary& scripts, CheckReport& report,
                  ScriptFindings& findings);

// Warns about section 0 of a scene entered by "map " that shows text before it moves the camera:
// the game centres the camera only after the section, so the first page shows the old one's.
void check_cameras(const ScriptFindings& findings, CheckReport& report);
