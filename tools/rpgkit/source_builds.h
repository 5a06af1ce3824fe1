// The conversions of a scene's sources, shared by their subcommands and by rpgkit check, which
// builds sources to check them as the game will read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One line of a UTF-8 talk script, and where a fault in it is reported: its source's line, or
// for a translated line the translation's line in its .po file.
struct SourceLine {
  std::string text;   // without its line end
  bool ended = true;  // followed by a line feed
  std::string file;
  int line = 0;
  bool translated = false;
};

// The lines of a UTF-8 talk script (a byte order mark dropped, LF or CR LF line ends).
std::vector<SourceLine> read_source_lines(const std::string& source_path);
// The lines as the game's Johab DOS text, refusing what the game cannot draw, naming the ASCII
// to write instead where there is one; lines the game cuts in pieces are warned about unless
// the caller says them in its own words (rpgkit check).
std::string johab_script(const std::vector<SourceLine>& lines, bool warn_long_lines = true);
// A UTF-8 talk script as the game's Johab DOS text; each source line gives one line.
std::string build_talk_script(const std::string& source_path, bool warn_long_lines = true);

struct GameFile;
// A game file's UTF-8 source (game.txt) as GAME.TXT: refused as the game's reader refuses it,
// written with line feeds and without a byte order mark; what it declares in *parsed.
std::string build_game_file(const std::string& source_path, GameFile* parsed = nullptr);

struct BuiltScene {
  std::vector<uint8_t> map;      // the .MAP file
  std::string actors;            // the .DAT file: a comment line, then one record a line
  std::vector<int> actor_lines;  // the source line of each record, in order (0 when unknown)
};

// A Tiled map (.tmx, .tmj, .json) as the scene's map and actor files.
BuiltScene build_scene(const std::string& source_path);

struct IndexedPng;
// A picture as a raw image (.FCE): width and height as 16-bit words, then the pixels; fails,
// naming the source, when it is larger than the game reads.
std::vector<uint8_t> raw_image_bytes(const IndexedPng& png, const std::string& source_path);
