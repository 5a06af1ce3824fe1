// The game file, GAME.TXT: what a game declares beyond the designed game, its name, its cast,
// its title picture and its script level. A folder without one is the designed game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* GAME_FILE_NAME = "GAME.TXT";
constexpr size_t GAME_NAME_MAX_BYTES = 80;
// Speakers a game may list, the three built-in ones it replaces included.
constexpr int CAST_CAPACITY = 16;

enum class ScriptLevel : uint8_t { DESIGNED, EXTENDED };

struct CastMember {
  std::string name;      // Johab, as speaker lines write it
  std::string portrait;  // "": a speaker meant to have none
  int16_t x;
  int16_t y;
  int line;  // of the game file
};

struct GameFile {
  bool present = false;
  std::string name;  // UTF-8; "" when not given
  ScriptLevel script = ScriptLevel::DESIGNED;
  int script_line = 0;
  std::string title_picture;  // "" when not given
  int title_picture_line = 0;
  std::vector<CastMember> cast;
  // Lines the game ignores: keys it does not know, which a later version may.
  struct Ignored {
    int line;
    std::string what;
  };
  std::vector<Ignored> ignored;
};

struct GameFileFault {
  int line;  // 0: the file as a whole
  std::string what;
};

// The file's text as a game file; false with the first fault.
bool parse_game_file(std::string text, GameFile& out, GameFileFault& fault);
// GAME.TXT of the data folder; a folder without one gives the empty GameFile. False with the
// load error set ("GAME.TXT:LINE: what") when it cannot be read or is not a game file, and the
// fault in *fault when one is given (line 0 when the file cannot be read).
bool read_game_file(GameFile& out, GameFileFault* fault = nullptr);

// "GAME.TXT:LINE: what" as a warning for each line the file's reading ignored.
void warn_ignored_lines(const GameFile& file);

// The game's own, read at start-up.
extern GameFile game_file;
// "#else" and choices are commands only in a game whose file says "script = extended".
bool extended_script();
