// Key scripts: the text files of scripted key events that the headless device replays and a
// recording writes. One event per line; see docs/headless-input.md for the format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/keys/replay_check.h"
#include "platform/bounded_read.h"

enum KeyEventKind : uint8_t {
  KEY_AT_PRESENT,      // @N: once N presents have been made
  KEY_AT_POLL,         // @N/K: at the K-th poll after present N
  KEY_AFTER_PREVIOUS,  // @+N: N presents after the previous event was delivered
  KEY_AT_WAIT,         // @wait: only a blocking wait takes it
  KEY_REPEAT_ON,       // repeat on / repeat off: settings, applied when delivery reaches them
  KEY_REPEAT_OFF,
};

// Save slots: 0 is the quick slot (the window's F5), 1 to 9 the picker's.
constexpr int SAVE_SLOTS = 10;
constexpr int QUICK_SLOT = 0;

// A data file as a recording carries it: its path in the data folder and its bytes.
struct DataFile {
  std::string name;
  std::string bytes;
};

// What a maker asks of a live game (docs/headless-input.md): read the data again, go to a scene
// at a cell, set or clear a flag, show the attribute codes over the map. Each is done at the
// top of the next game-loop frame.
enum class MakerCommand : uint8_t {
  NONE,
  RELOAD,
  GO_TO,
  SET_FLAG,
  CLEAR_FLAG,
  CODES_ON,
  CODES_OFF
};

struct KeyEvent {
  KeyEventKind kind = KEY_AT_PRESENT;
  long present = 0;       // N
  long poll = 0;          // K of @N/K
  uint8_t scan_byte = 0;  // a make code for a press, the break code (code | 0x80) for a release
  bool save = false;      // asks for a save instead of moving a key
  bool load = false;      // asks for a load at the next game-loop frame instead
  int slot = QUICK_SLOT;  // the slot a save writes or a load reads
  // A load of the save's own bytes instead of a slot's, as a recording writes it.
  bool carries_save = false;
  std::string load_bytes;
  MakerCommand command = MakerCommand::NONE;
  std::string scene;  // GO_TO: the scene, and the cell
  int cell_x = 0;
  int cell_y = 0;
  int flag = 0;  // SET_FLAG, CLEAR_FLAG
  // RELOAD: the data set as it was taken (a recording's "reload data" and its data lines),
  // instead of taking it anew.
  bool carries_data = false;
  std::vector<DataFile> data;
  int line = 0;  // where it stands in the file, for messages
};

// The words after the time of a maker's command, as a recording writes them and a script
// gives them ("reload data", "goto VILLAGE 5 7", "flag set 12", "codes on").
std::string maker_command_words(const KeyEvent& event);
// "data NAME HEX", as a recording writes each file of a data set.
std::string data_line(const DataFile& file);

// A seed, from a seed line or --seed, is any 32-bit unsigned number.
constexpr unsigned long MAX_SEED = 0xFFFFFFFFul;

// What a run loaded, as a recording keeps it so a replay loads the same: nothing said (old
// scripts: the save folder decides), no save found, a save chosen at the title menu, or a save
// the run started from.
enum class ScriptLoad : uint8_t { NOT_GIVEN, NONE, MENU, START };

// A recording stops before it passes this, so that it can always be read back.
constexpr SizeLimit KEY_SCRIPT_LIMIT = {SOURCE_FILE_MAX_BYTES, "a key script"};

struct KeyScript {
  std::vector<KeyEvent> events;
  long seed = -1;  // from a seed line; -1 when there is none
  ScriptLoad load = ScriptLoad::NOT_GIVEN;
  std::string loaded_save;  // the bytes of the save, for MENU and START
  std::string language;     // from a language line; "" for the game's own lines
  // What a recording says of the run it recorded, for its replay to check: the game (its data's
  // identity, 16 hex digits) and the build ("" when not said), and the frame hashes.
  std::string game;
  std::string build;
  RecordedHashes hashes;
  // The data set the run started from, from the data lines before the first event: a live
  // run's recording starts with it, so that it replays whatever the data folder holds.
  std::vector<DataFile> start_data;
};

// The words of a "loaded" line, which a recording writes where the game looked for a save.
std::string loaded_line(ScriptLoad load, const std::string& save_bytes);
// Two lowercase hex digits a byte, as loaded and load lines carry a save.
std::string hex_bytes(const std::string& bytes);

// False with error set to "FILE:LINE: what is wrong" at the first malformed line.
bool parse_key_script(const std::string& text, const std::string& file_name, KeyScript& script,
                      std::string& error);
bool load_key_script(const std::string& path, KeyScript& script, std::string& error);
// A maker's command as typed, in a script's words without the time ("goto VILLAGE 5 7"); a
// data set comes only from a recording. False with what is wrong.
bool parse_typed_maker_command(const std::string& line, KeyEvent& event, std::string& error);
