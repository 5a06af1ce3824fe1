// rpgkit game: the game file GAME.TXT from a UTF-8 source, checked with the game's own reader.
#include "cli.h"
#include "command.h"
#include "source_builds.h"
#include "story/game_file.h"
#include "tool_files.h"

namespace {

// The source as the game will read it: no byte order mark, line feeds only.
std::string normalised(const std::string& source) {
  std::string text = source.rfind("\xEF\xBB\xBF", 0) == 0 ? source.substr(3) : source;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

std::string build_game_file(const std::string& source_path, GameFile* parsed) {
  const std::string text = normalised(read_text(source_path));
  GameFile file;
  GameFileFault fault;
  if (!parse_game_file(text, file, fault)) fail_at(source_path, fault.line, fault.what);
  if (parsed) *parsed = file;
  return text;
}

namespace {

void build(const ParsedArgs& args) {
  GameFile file;
  write_text(args.output, build_game_file(args.input, &file));
  for (const GameFile::Ignored& line : file.ignored) warn(args.input, line.line, line.what);
}

int run(int argc, char** argv) {
  return run_actions(
      "game",
      "The game file is UTF-8 text, one KEY = VALUE a line (name, script, title picture,\n"
      "speaker), \"#\" lines comments; the build refuses what the game would refuse and\n"
      "writes it with line feeds and without a byte order mark. Its keys: docs/formats.md.",
      {{"build", "game build IN.txt -o GAME.TXT", {}, build}}, argc, argv);
}

const RegisterCommand registered{
    {"game", "the game file (GAME.TXT: name, cast, title picture, script level)", run}};

}  // namespace
