// Data files are read from the data folder (the current folder unless the front end was given
// --data). Every loader reports a failure the same way: it returns false and leaves a message
// that names the file and the fault, which the caller shows or turns into a warning.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bounded_read.h"

void set_data_folder(const std::string& folder);
const std::string& data_folder();
std::string data_path(const char* name);
// Where a data file is read from: in the data folder in any case, a talk script in the chosen
// language's folder when that holds it.
std::string data_file_path(const char* name);
// Tells one game from another: a hash of the names and bytes of the files that make a game's
// look and its start (the palette, the two banks, the first scene's three files, in the game's
// own language). Saves carry it, and the host keeps each game's saves in a folder named by it.
uint64_t data_identity();
// Live play's saves carry the identity of the sources folder instead, so they survive its edits
// and live in a save folder of their own: the mark in their top 32 bits tells them from a game's.
constexpr uint64_t LIVE_IDENTITY_MARK = 0x4c495645ull << 32;  // "LIVE"
uint64_t live_identity(const std::string& sources_folder);
inline bool is_live_identity(uint64_t identity) {
  return (identity >> 32) == (LIVE_IDENTITY_MARK >> 32);
}
// The identity data_identity gives from now on; 0 goes back to the data's own.
void set_game_identity(uint64_t identity);
// The data's own identity, whatever was given: what a recording names its game by.
uint64_t data_content_identity();

// Translated talk scripts: LANG/<code>/SCENE.TLK in the data folder. With a language chosen,
// a talk script is read from the folder of the code, else of its language alone ("ko_KR",
// then "ko"), else the game's own; every other file is the game's own.
constexpr const char* LANGUAGES_FOLDER = "LANG";
// Letters first, then letters, digits and "_-.@": what a locale or a browser names.
bool language_code_allowed(const std::string& code);
// The folders a code is looked for in, in order: "ko_KR.UTF-8" and "ko-KR" give ko_KR, ko.
std::vector<std::string> language_fallbacks(const std::string& code);
// "" for the game's own lines.
void set_language(const std::string& code);
const std::string& language();
// True when the data folder holds a folder for the chosen language.
bool language_found();

// The game's data held in memory, as live play holds it: a file of the held set is read from
// there instead of the folder, so the folder may change under a running game and the game sees
// only what the host hands it. Names are paths in the data folder ("LANG/ko/VILLAGE.TLK"), in
// any case.
void hold_data_file(const std::string& name, const std::string& bytes);
// The held bytes of a file, or nullptr when it is not held.
const std::string* held_data_file(const std::string& name);
// Back to reading every file from the folder.
void drop_held_data();

// Opens a data file in binary mode; nullptr when it cannot be opened (the error is set).
FILE* open_data_file(const char* name);
// Reads a whole data file, a regular file of at most limit.bytes; false with the error set when
// it cannot be read, is a folder, FIFO or device, or is larger than its kind can be.
bool read_data_file(const char* name, SizeLimit limit, std::string& contents);
// True when there is no such file at all, as opposed to one that cannot be read.
bool data_file_missing(const char* name);
// What tells one version of a data file from another without reading it: where it is, its
// size, its last change and its file number. known is false when it cannot be looked at.
struct DataFileStamp {
  bool known = false;
  std::string path;
  uint64_t size = 0;
  int64_t changed_ns = 0;
  uint64_t inode = 0;
  bool operator==(const DataFileStamp&) const = default;
};
DataFileStamp data_file_stamp(const char* name);

// printf-style: sets the message of the last failure, e.g. "RPG.PAL: 512 bytes, expected 768".
void set_load_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::string& last_load_error();
// Prints "rpg: warning: <last error>" on stderr, for failures the game survives.
void warn_load_error();
