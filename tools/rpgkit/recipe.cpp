/*
 * Turns a sources folder into an ordered list of steps, each with its outputs, its sources and the
 * command line that makes them, and then tests and runs single steps. recipe looks only at which
 * files exist; step_due compares file times, and run_step calls the command inside this process.
 * The palette's step stands first because the title's command reads the RPG.PAL it writes and the
 * bank commands look for one beside the bank. Nothing in a step names the steps it depends on, so
 * a caller has to keep the list's order.
 */
#include "recipe.h"

#include <algorithm>
#include <filesystem>

#include "cli.h"
#include "command.h"
#include "tool_voice.h"

namespace fs = std::filesystem;

namespace {

// A sheet's name in the sources folder, its bank's name in the data folder, and the cell size
// handed to --cell.
struct Sheet {
  const char* source;
  const char* bank;
  const char* cell;
};
constexpr Sheet SHEETS[] = {{"tiles.png", "TILE.SPR", "16x16"},
                            {"sprites.png", "SPRITE.SPR", "16x24"}};
const char* const MAP_EXTENSIONS[] = {".tmx", ".tmj"};

// The error_code form answers false for a path that is missing or cannot be looked at, where the
// other form would throw.
bool is_file(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

// The regular files of a folder, by name; none when there is no such folder.
std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // When the folder cannot be opened, the iterator starts out equal to the end and the loop does
  // not run.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (is_file(entry.path())) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the steps the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

bool is_map(const fs::path& path) {
  const std::string ext = extension_of(path.string());
  return std::find(std::begin(MAP_EXTENSIONS), std::end(MAP_EXTENSIONS), ext) !=
         std::end(MAP_EXTENSIONS);
}

std::vector<fs::path> with_extension(const std::vector<fs::path>& files, const char* ext) {
  std::vector<fs::path> kept;
  for (const fs::path& file : files) {
    if (extension_of(file.string()) == ext) kept.push_back(file);
  }
  return kept;
}

}  // namespace

std::vector<RecipeStep> recipe(const std::string& sources, const std::string& data,
                               const std::string& unifont) {
  const fs::path in(sources), out(data);
  auto to = [&](const std::string& name) { return (out / name).string(); };
  std::vector<RecipeStep> steps;
  const fs::path palette = in / "palette.gpl";
  if (is_file(palette))
    steps.push_back({{to("RPG.PAL")},
                     {palette.string()},
                     {"pal", "build", palette.string(), "-o", to("RPG.PAL")}});
  for (const Sheet& sheet : SHEETS) {
    const fs::path source = in / sheet.source;
    if (!is_file(source)) continue;
    // Its colours are compared with the palette beside the bank.
    std::vector<std::string> from = {source.string()};
    // Listed as a source so that a changed palette makes the bank due again, although the command
    // line does not name it.
    if (is_file(palette)) from.push_back(palette.string());
    steps.push_back({{to(sheet.bank)},
                     from,
                     {"spr", "build", source.string(), "--cell", sheet.cell, "--count", "used",
                      "-o", to(sheet.bank)}});
  }
  // With both fonts in place and no Unifont file there is nothing to do. With a font missing the
  // step is added even without its source, and step_due then finds it due by the missing output.
  if (is_file(unifont) || !is_file(out / "ENGLISH.FNT") || !is_file(out / "HANGUL.FNT"))
    steps.push_back({{to("ENGLISH.FNT"), to("HANGUL.FNT")},
                     {unifont},
                     {"font", "build", "--unifont", unifont, "-o", data}});
  const fs::path game_file = in / "game.txt";
  if (is_file(game_file))
    steps.push_back({{to("GAME.TXT")},
                     {game_file.string()},
                     {"game", "build", game_file.string(), "-o", to("GAME.TXT")}});
  // The title picture is drawn through the game's palette.
  const fs::path title = in / "title.png";
  // The step lists palette.gpl as its source, while its command reads the RPG.PAL made from it, so
  // the picture is left out when there is no palette.gpl.
  if (is_file(title) && is_file(palette))
    steps.push_back(
        {{to("TITLE.PCX")},
         {title.string(), palette.string()},
         {"pcx", "build", title.string(), "--palette", to("RPG.PAL"), "-o", to("TITLE.PCX")}});
  for (const fs::path& png : with_extension(files_in(in / "portraits"), ".png")) {
    const std::string face = to(png.stem().string() + ".FCE");
    std::vector<std::string> from = {png.string()};
    if (is_file(palette)) from.push_back(palette.string());
    steps.push_back({{face}, from, {"fce", "build", png.string(), "-o", face}});
  }
  // A map is made again when any of its folder's other files (tilesets, their images) changes.
  const std::vector<fs::path> map_folder = files_in(in / "maps");
  std::vector<std::string> tilesets;
  // Which map uses which tileset is not looked up: each file that is not a map counts as a source
  // of all the maps.
  for (const fs::path& file : map_folder) {
    if (!is_map(file)) tilesets.push_back(file.string());
  }
  for (const fs::path& map : map_folder) {
    if (!is_map(map)) continue;
    const std::string scene = map.stem().string();
    std::vector<std::string> from = {map.string()};
    from.insert(from.end(), tilesets.begin(), tilesets.end());
    steps.push_back(
        {{to(scene + ".MAP"), to(scene + ".DAT")},
         from,
         {"map", "build", map.string(), "-o", to(scene + ".MAP"), "--dat", to(scene + ".DAT")}});
  }
  const std::vector<fs::path> scripts = with_extension(files_in(in / "scripts"), ".txt");
  for (const fs::path& script : scripts) {
    const std::string talk = to(script.stem().string() + ".TLK");
    steps.push_back({{talk}, {script.string()}, {"tlk", "build", script.string(), "-o", talk}});
  }
  for (const fs::path& po : with_extension(files_in(in / "lang"), ".po")) {
    const fs::path folder = out / "LANG" / po.stem();
    // Every language gets its own copy of every script: 2 .po files and 3 scripts give 6 steps.
    for (const fs::path& script : scripts) {
      const std::string talk = (folder / (script.stem().string() + ".TLK")).string();
      steps.push_back({{talk},
                       {script.string(), po.string()},
                       {"po", "build", script.string(), "--po", po.string(), "-o", talk}});
    }
  }
  return steps;
}

// Compares the oldest output with each source. With outputs made at 10 and 12, a source from 11
// makes the step due, as the output from 10 is behind it.
bool step_due(const RecipeStep& step) {
  std::error_code error;
  // A newer rpgkit may make other bytes from the same sources.
  static const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // Starts at the largest time so that the first output's time replaces it.
  fs::file_time_type oldest_output = fs::file_time_type::max();
  for (const std::string& output : step.outputs) {
    const fs::file_time_type time = fs::last_write_time(output, error);
    if (error) return true;
    oldest_output = std::min(oldest_output, time);
  }
  std::vector<std::string> sources = step.sources;
  // When the link could not be read the path is empty, and only the step's own sources are
  // compared.
  if (!program.empty()) sources.push_back(program.string());
  for (const std::string& source : sources) {
    const fs::file_time_type time = fs::last_write_time(source, error);
    // A source that cannot be looked at is left for the command to name. A file's time is
    // kept in the clock's coarse ticks, so a source saved in the tick its output was made in
    // may be newer all the same.
    if (error || time >= oldest_output) return true;
  }
  return false;
}

bool run_step(const RecipeStep& step, const char* caller) {
  for (const std::string& output : step.outputs) {
    std::error_code ignored;
    // An output's folder, such as LANG/CODE, may not exist before the first build.
    fs::create_directories(fs::path(output).parent_path(), ignored);
  }
  const RpgkitCommand* command = find_command(step.command[0].c_str());
  if (!command) throw ToolFailure{"internal error: no rpgkit command " + step.command[0]};
  // argv needs writable characters and the step is const, so the words are copied. The copy must
  // stay alive and unchanged in size until the command returns, because argv points into its
  // strings.
  std::vector<std::string> words = step.command;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null that C programs expect after the arguments; it is not counted in the number
  // passed to run.
  argv.push_back(nullptr);
  const int status = command->run(int(words.size()), argv.data());
  set_tool_command(caller);
  return status == 0;
}
