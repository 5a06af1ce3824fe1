// rpgkit check: reads scenes the way the game does and warns about what will misbehave.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "check_game_file.h"
#include "check_report.h"
#include "check_scene.h"
#include "check_script.h"
#include "check_startup.h"
#include "cli.h"
#include "command.h"
#include "palette_match.h"
#include "platform/data_files.h"
#include "recipe.h"
#include "source_builds.h"
#include "story/dialogue.h"
#include "story/game_file.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "tool_files.h"
#include "tool_voice.h"

namespace {

// The help text below names the widths.
static_assert(PANEL_TEXT_BYTES == 37 && CAPTION_TEXT_BYTES == 32, "say the new widths in HELP");

namespace fs = std::filesystem;

// Kept apart from HELP so that the synopsis stands alone; --help prints the two one after the
// other.
const char* const USAGE =
    "usage: rpgkit check [--data DIR] [--sources DIR]... [--language CODE] [-v] SCENE...\n";

// The static_assert above guards the panel and caption widths only. The other limits named here,
// such as 79 bytes, flags up to 499 or actors up to 199, are plain text and must be kept in step
// by hand.
const char* const HELP =
    "\n"
    "Reads a game's files from the data folder DIR (default: the current folder) with the\n"
    "game's own readers: the files it needs to start, then each scene's files (SCENE.TLK,\n"
    "SCENE.MAP, SCENE.DAT), following every \"map \" command to the scenes it reaches (each\n"
    "checked once), and warns about what will misbehave.\n"
    "With --sources DIR (as often as needed), the scripts (NAME.txt) and Tiled maps (NAME.tmx,\n"
    "NAME.tmj) found in DIR and its subfolders are built first, in place of the data folder's\n"
    "NAME.TLK, NAME.MAP and NAME.DAT, and so are portraits (W5.png, M7.png, M6.png: their\n"
    "colours at the indices they use compared with RPG.PAL's), the tile and sprite sheets\n"
    "(tiles.png, sprites.png, cut as rpgkit build cuts them) and game.txt, the game file's\n"
    "source, in place of GAME.TXT; the report names the sources' files and lines, and every\n"
    "other file (missing ones too) in the data folder DIR, with the line that needs it. A source\n"
    "of a checked scene (or game.txt) that cannot be built, or a second source of one file, is a\n"
    "warning; other text files (notes, build files) are left alone.\n"
    "With --language CODE, the talk scripts are the ones the game reads in that language: those\n"
    "of LANG/CODE/ (else of the language alone, \"ko\" for \"ko_KR\"), the game's own for the\n"
    "scenes it lacks.\n"
    "Warnings (what will misbehave) go to stderr as \"rpgkit check: FILE:LINE: warning: what\"\n"
    "(no LINE for the file as a whole); notes (what the game allows but may not be meant) as\n"
    "\"rpgkit check: FILE:LINE: note: what\", only with -v. A summary line ends the report.\n"
    "Exit status: 0 without warnings (notes do not count), 1 with warnings, 2 bad usage.\n"
    "\n"
    "Start-up files:\n"
    "  - RPG.PAL, ENGLISH.FNT, HANGUL.FNT, TILE.SPR, SPRITE.SPR missing or refused by the game\n"
    "    (it does not start); note: bytes after what the game reads\n"
    "  - the portrait (W5.FCE, M7.FCE, M6.FCE) of each speaker that speaker lines name, missing\n"
    "    or refused; note: a portrait tall enough to reach into the dialogue panel\n"
    "Game file (GAME.TXT, when there is one):\n"
    "  - a line the game refuses (it does not start): a bad value, a key given twice, a speaker\n"
    "    listed twice or more than 16; a key the game does not know (ignored)\n"
    "  - a title picture missing or refused; one whose palette differs from RPG.PAL (the game\n"
    "    draws it through RPG.PAL)\n"
    "  - a cast portrait missing or refused, reaching into the panel (from row 137) or past\n"
    "    the screen's right edge\n"
    "  - \"#else\" and \"#choice\" in a game without \"script = extended\" (lines that match\n"
    "    nothing there); with it: \"#else\" with no \"#if\" open or a second one in a block, a\n"
    "    choice of other than 2 or 3 \"#choice flag(N) TEXT\" lines in a row, a bad flag, an\n"
    "    option wider than 35 bytes\n"
    "Talk script (.TLK), as read in pieces of at most 79 bytes:\n"
    "  - missing script (it reads as empty: nothing is said), or one without any \"##\" header\n"
    "  - a line longer than 79 bytes (cut into pieces, each a line of its own), or of exactly\n"
    "    79 bytes (an empty line follows it)\n"
    "  - byte 0x00 (ends the line's text) and byte 0x1A with bytes after it (ends the file)\n"
    "  - a section header without digits (section 0), a number changed by the 16-bit\n"
    "    conversion, a section defined twice (the first wins)\n"
    "  - \"#endif\" with no \"#if\" open in its section; a condition whose block has no "
    "\"#endif\"\n"
    "    in its section (when it fails, skipping runs past the section's end: says where the\n"
    "    game goes on)\n"
    "  - a \"#if\" line that is neither \"#if set flag(\" nor \"#if not flag(\"\n"
    "  - a command that matches no keyword (\"#endif\" excepted), with the nearest command,\n"
    "    such as \"#set flag(\" for \"#setflag(\", \"#map \" for \"#mpa \", \"#endif\" for "
    "\"#endfi\"\n"
    "  - flag numbers outside 0..499 after the 16-bit conversion (says what they become),\n"
    "    and missing numbers (read as 0)\n"
    "  - \"map \" to a refused scene name (empty, \"..\", a path separator, a control byte) or\n"
    "    to a scene whose .MAP or .DAT is missing\n"
    "  - \"run talk(\" to a section that the current scene's script lacks (after a \"map \" in\n"
    "    the same section: the new scene's script)\n"
    "  - \"move \" or \"mset \" without a comma; \"direct \" with a direction other than 0..3\n"
    "  - \"move \" to a cell outside the scene's map (the player is not drawn) or on a solid\n"
    "    cell (code 1: it cannot step off)\n"
    "  - text wider than the panel (37 bytes), a \"str \" caption wider than its box (32 bytes)\n"
    "  - note: a speaker line (\"[\") whose name is not in the speaker table (no portrait);\n"
    "    in a game with a cast, names match exactly up to \"]\"\n"
    "  - in section 0 of a scene entered by \"map \", text, \"str \" or \"delay \" before any\n"
    "    \"move \" or \"mset \": the game centres the camera only after the section\n"
    "Map (.MAP):\n"
    "  - anything the game's loader refuses (its message is shown)\n"
    "  - a map smaller than the screen (20 x 13 cells): black beyond its edges\n"
    "  - tile numbers beyond TILE.SPR's count (nothing drawn), and cells of codes 3 and 4 whose\n"
    "    next tile image is beyond it (no overlay)\n"
    "Actors (.DAT):\n"
    "  - a first line longer than 79 bytes (its rest is read as numbers)\n"
    "  - a record that is not seven numbers (where the reading stops), a record cut short\n"
    "    by the end of the file\n"
    "  - actor numbers outside 0..199 (ignored), an actor placed twice, no player (actor 0)\n"
    "  - an actor outside the map, a drawn one (sprite base not -1) on a solid cell, a\n"
    "    direction other than 0..3\n"
    "  - a sprite base whose eight images lie beyond SPRITE.SPR's count\n"
    "  - an actor that talks (talk mode 0 or 1) but whose section is missing from the script\n"
    "    (bumping into it or Space does nothing)\n"
    "  - an actor that talks but that the player never touches, walking with the game's step\n"
    "    test from its place in the actor file and from every \"move \" into the scene (such as\n"
    "    an exit in a wall cell with no cell the player can enter beside it); wanderers are not\n"
    "    checked\n"
    "  - note: an actor whose talk mode never talks (not 0 or 1)\n";

// game.txt among the sources is the game file's, not a scene's script; GAME.TXT, which a folder
// that is both the sources and the data holds too, is the built file.
bool game_file_source(const fs::path& source) { return source.filename() == "game.txt"; }

// Returns the status as well as saying the message, so that run can leave with "return
// usage_error(...)". 2 keeps bad usage apart from the 1 that means warnings.
int usage_error(const std::string& what) {
  tool_say_usage(what);
  return 2;
}

// A scratch data folder: the data folder's files, with the sources' builds in place of theirs.
class BuiltSources {
 public:
  // Copies the data folder's files first and builds the sources over them, so a built file
  // replaces the copy of the same name. renamed_ then holds two entries for that file, the copy's
  // before the source's, and name_sources passes them on in this order.
  BuiltSources(const std::string& data, const std::vector<std::string>& source_folders)
      : data_(data) {
    // mkdtemp replaces the X's in place with a unique ending, so it needs a writable string;
    // afterwards pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "rpgkit-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw ToolFailure{"cannot make a scratch folder in " + pattern};
    folder_ = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), folder_ / entry.path().filename());
      // Even a plain copy is recorded, so that the report names the file in the data folder and
      // not the scratch copy.
      renamed_.push_back({entry.path().filename().string(), entry.path().string(), {}});
    }
    for (const std::string& sources : source_folders) {
      // The order in which files are met is not specified, so when two sources give the same file,
      // which of them claim sees first is not fixed either.
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.is_regular_file()) build(entry.path());
      }
      build_sheets(sources);
    }
  }
  // Removes the scratch folder, so the object must live for as long as the game's readers use that
  // folder. The error code keeps remove_all from throwing out of a destructor.
  ~BuiltSources() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A copy would share the scratch folder, and the first of the two to be destroyed would delete
  // it under the other.
  BuiltSources(const BuiltSources&) = delete;
  BuiltSources& operator=(const BuiltSources&) = delete;

  std::string folder() const { return folder_.string(); }

  // Once the scratch folder is the data folder: the report names the sources.
  void name_sources(CheckReport& report) const {
    for (const Renamed& r : renamed_) report.show_as(shown_path(r.built), r.source, r.lines);
    // For the files that have no entry of their own, such as missing ones: they are shown as lying
    // in the data folder.
    report.show_folder_as(shown(folder_.string()), shown(data_));
  }

  // The portraits' sources drawn with colours that the game's palette does not have.
  void check_colours(CheckReport& report) const {
    // The palette is the data folder's, copied into the scratch folder: build_source does not
    // build a palette source.
    std::vector<uint8_t> palette;
    try {
      palette = read_palette_file((folder_ / "RPG.PAL").string());
    } catch (const ToolFailure&) {
      return;  // the start-up check says what is wrong with it
    }
    for (const Picture& picture : pictures_) {
      const std::string mismatch = palette_mismatch(picture.png, palette, "RPG.PAL");
      if (!mismatch.empty()) report.warn(picture.source, 0, mismatch);
    }
  }

  // A source of a checked scene or a portrait that could not be built, as a warning at its
  // place; the sources of scenes that are never reached (any other .txt in the folder) are not
  // the game's.
  void report_failures(const std::vector<std::string>& scenes, CheckReport& report) const {
    for (const Failure& f : failures_) {
      // Pictures and the game file belong to no single scene, so their failures are reported
      // whichever scenes were checked. Sheets depend on this, as their scene is empty.
      const bool picture = extension_of(f.source) == ".png";
      if (!picture && !game_file_source(f.source) &&
          std::find(scenes.begin(), scenes.end(), f.scene) == scenes.end())
        continue;
      // The message is "SOURCE[:LINE[:COLUMN]]: what".
      std::string what = f.message;
      int line = 0;
      if (what.rfind(f.source + ":", 0) == 0) {
        what.erase(0, f.source.size() + 1);
        // The cast matters: isdigit is undefined for the negative values that bytes above 127 can
        // have as plain char.
        if (!what.empty() && std::isdigit(static_cast<unsigned char>(what[0]))) {
          line = std::atoi(what.c_str());
          // If nothing follows the digits, the search gives npos and the erase empties the string.
          what.erase(0, what.find_first_not_of("0123456789"));
          // A colon counts as the start of a column only when a digit follows; otherwise it ends
          // the line number, and the loop below strips it.
          if (what.size() > 1 && what[0] == ':' &&
              std::isdigit(static_cast<unsigned char>(what[1]))) {
            what.erase(0, 1);
            const std::string column = what.substr(0, what.find_first_not_of("0123456789"));
            what = "column " + column + what.substr(column.size());
          }
        }
        while (!what.empty() && (what[0] == ':' || what[0] == ' ')) what.erase(0, 1);
      }
      report.warn(f.source, line, "cannot be built: " + what);
    }
  }

 private:
  // One file of the scratch folder and where it came from. lines maps a line of the built file to
  // a line of its source; it is filled for NAME.DAT and left empty for the others.
  struct Renamed {
    std::string built;
    std::string source;
    std::vector<int> lines;
  };
  // A source that could not be built. scene is the source's base name, which report_failures looks
  // up among the checked scenes; message still carries the source's path and any line in front.
  struct Failure {
    std::string scene;
    std::string source;
    std::string message;
  };
  // Keeps the decoded image, because its colours are compared only after the scenes have been
  // checked.
  struct Picture {
    std::string source;
    IndexedPng png;
  };

  // The PNGs named as a speaker's portrait file are that portrait's source.
  static bool is_portrait(const std::string& stem) {
    // The match is exact, including case: a stem of "W5" matches the portrait "W5.FCE".
    for (const Speaker& speaker : speakers) {
      if (stem + ".FCE" == speaker.portrait) return true;
    }
    return false;
  }

  // Its colours are compared with the data folder's palette once the report is made.
  void build_portrait(const fs::path& source, const std::string& built) {
    // A PNG that cannot be read throws here, before anything is written or recorded.
    const IndexedPng png = read_png(source.string());
    write_bytes((folder_ / built).string(), raw_image_bytes(png, source.string()));
    renamed_.push_back({built, source.string(), {}});
    pictures_.push_back({source.string(), png});
  }

  // Two sources of one scene file: which one the maker edits is anyone's guess.
  void claim(const std::string& built, const std::string& source) {
    // emplace leaves an existing entry alone and returns it, so earlier is the first source to
    // claim the file, or this one if there was none. The same path met twice is no conflict. The
    // throw ends up in build, which records it as this source's failure while the first source
    // keeps its place.
    const auto earlier = claimed_.emplace(built, source).first;
    if (earlier->second != source)
      throw ToolFailure{source + ": a second source of " + built + " besides " + earlier->second +
                        ", which the check uses; keep one of them in the sources"};
  }

  // The tile and sprite sheets are cut as rpgkit build cuts them; a sheet that cannot be cut
  // has said why in spr's own line.
  void build_sheets(const std::string& sources) {
    // Takes the recipe's steps for this folder but runs just the spr ones; scripts, maps,
    // portraits and the game file go through build_source. Element 0 of outputs and command is
    // read even for steps that are skipped, so neither may be empty.
    for (const RecipeStep& step : recipe(sources, folder_.string(), "")) {
      const std::string bank = fs::path(step.outputs[0]).filename().string();
      if (step.command[0] != "spr") continue;
      if (run_step(step, "check")) {
        renamed_.push_back({bank, step.sources[0], {}});
      } else {
        failures_.push_back(
            {"", step.sources[0], step.sources[0] + ": the spr line above says why"});
      }
    }
  }

  // Turns a failed build into an entry for report_failures, so that one bad source does not end
  // the check. The sources are converted before their output is written, so after a failed
  // conversion the data folder's copy, if there was one, is still in place and the scene is
  // checked with that.
  void build(const fs::path& source) {
    try {
      build_source(source);
    } catch (const ToolFailure& failure) {
      failures_.push_back({source.stem().string(), source.string(), failure.message});
    }
  }

  void build_source(const fs::path& source) {
    const std::string scene = source.stem().string();
    const std::string ext = extension_of(source.string());
    // A file whose base name cannot name a scene is passed over without a word.
    if (!scene_name_allowed(scene.c_str())) return;
    // Other PNGs match none of the branches below and are ignored here; tiles.png and sprites.png
    // are left to build_sheets.
    if (ext == ".png" && is_portrait(scene)) {
      claim(scene + ".FCE", source.string());
      build_portrait(source, scene + ".FCE");
      return;
    }
    // Must come before the .txt branch, which would otherwise build game.txt as a talk script.
    if (game_file_source(source)) {
      claim(GAME_FILE_NAME, source.string());
      write_text((folder_ / GAME_FILE_NAME).string(), build_game_file(source.string()));
      renamed_.push_back({GAME_FILE_NAME, source.string(), {}});
      return;
    }
    // Claimed before building, so a second source is refused before it can overwrite the first
    // one's output.
    if (ext == ".txt") claim(scene + ".TLK", source.string());
    // HOUSE.tmx and HOUSE.tmj both claim HOUSE.MAP, so having the two is caught. HOUSE.DAT needs
    // no claim of its own, since it is written from the same source as the map.
    if (ext == ".tmx" || ext == ".tmj") claim(scene + ".MAP", source.string());
    if (ext == ".txt") {
      write_text((folder_ / (scene + ".TLK")).string(), build_talk_script(source.string(), false));
      renamed_.push_back({scene + ".TLK", source.string(), {}});
    } else if (ext == ".tmx" || ext == ".tmj") {
      const BuiltScene built = build_scene(source.string());
      write_bytes((folder_ / (scene + ".MAP")).string(), built.map);
      write_text((folder_ / (scene + ".DAT")).string(), built.actors);
      std::vector<int> lines = {0, 0};  // no line 0; line 1 is the comment
      lines.insert(lines.end(), built.actor_lines.begin(), built.actor_lines.end());
      renamed_.push_back({scene + ".MAP", source.string(), {}});
      renamed_.push_back({scene + ".DAT", source.string(), lines});
    }
  }

  // The folder the user named, kept for the report's wording; the files are read from folder_.
  std::string data_;
  fs::path folder_;
  // In the order the files were copied and built; a source's entry comes after that of the copy it
  // replaces.
  std::vector<Renamed> renamed_;
  std::map<std::string, std::string> claimed_;  // built file -> its source
  std::vector<Failure> failures_;
  std::vector<Picture> pictures_;
};

// The "move " commands into each scene.
std::map<std::string, std::vector<PlayerPlacement>> moves_by_scene(const ScriptFindings& findings) {
  // Groups the placements by the scene they lead into, keeping their order. A scene that no "move
  // " leads into has no entry.
  std::map<std::string, std::vector<PlayerPlacement>> moves;
  for (const PlayerPlacement& p : findings.placements) moves[p.scene].push_back(p);
  return moves;
}

// Runs the whole check on the current data folder, which the caller must have set, and returns the
// exit status: 0 without warnings, 1 with. built may be null, when there are no sources. Scripts
// are read first, since they decide which scenes are reached; maps and actors follow once all the
// moves between scenes are known.
int check_game(std::deque<std::string> queue, bool verbose, const BuiltSources* built) {
  CheckReport report(verbose);
  if (built) built->name_sources(report);
  ScriptLibrary scripts;
  ScriptFindings findings;
  check_startup_files(report);
  check_game_file(report);
  std::vector<std::string> checked;
  // Scenes are visited breadth first. If A leads to B and C, these two join the end of the queue;
  // when B leads back to A, A is found in checked and skipped, which is what ends the loop on
  // scenes that lead to each other.
  while (!queue.empty()) {
    const std::string scene = queue.front();
    queue.pop_front();
    if (std::find(checked.begin(), checked.end(), scene) != checked.end()) continue;
    checked.push_back(scene);
    // reached is wanted for one scene at a time, while the placements and speakers in findings
    // build up over all the scripts for the checks after the loop.
    findings.reached.clear();
    check_script(scene, scripts, report, findings);
    queue.insert(queue.end(), findings.reached.begin(), findings.reached.end());
  }
  // Waits for the end of the loop because a scene can be entered from a script that is read after
  // its own.
  const auto moves = moves_by_scene(findings);
  for (const std::string& scene : checked) {
    // Uses find, as the map is const and a scene without moves is normal: it is checked with an
    // empty list.
    const auto found = moves.find(scene);
    check_scene_files(scene, scripts.of(scene),
                      found == moves.end() ? std::vector<PlayerPlacement>() : found->second,
                      report);
  }
  check_portraits(findings.speakers, report);
  check_cameras(findings, report);
  if (built) {
    // Comes last because checked must be complete: a source that failed to build is worth a
    // warning only if its scene was reached.
    built->report_failures(checked, report);
    built->check_colours(report);
  }
  const int warnings = report.print();
  const int notes = report.note_count();
  const std::string scenes =
      std::to_string(checked.size()) + " scene" + (checked.size() == 1 ? "" : "s");
  // Empty when there are no notes. Two notes give ", 2 notes (-v shows them)", and with -v the
  // hint is dropped because the notes have been shown.
  const std::string noted = notes == 0
                                ? ""
                                : ", " + std::to_string(notes) + " note" + (notes == 1 ? "" : "s") +
                                      (verbose ? "" : " (-v shows them)");
  // Without warnings the summary goes to standard output; with warnings it goes through tool_say,
  // like the tool's other messages.
  if (warnings == 0) {
    std::printf("rpgkit check: %s, no warnings%s\n", scenes.c_str(), noted.c_str());
    return 0;
  }
  tool_say(
      Label::NONE, "", 0,
      std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + " in " + scenes + noted);
  return 1;
}

int run(int argc, char** argv) {
  set_tool_command("check");
  std::string folder = ".";
  std::vector<std::string> source_folders;
  std::string language_code;
  bool verbose = false;
  std::deque<std::string> queue;
  // Help is looked for in a pass of its own, so it is printed even when an earlier argument is
  // wrong, as in "check --bogus --help".
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("%s%s", USAGE, HELP);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data" || arg == "--sources") {
      // Steps on to the value, so the loop does not take it for a scene name. An option in last
      // place has no value and is refused.
      if (++i >= argc) return usage_error("option " + arg + " needs a value");
      if (!fs::is_directory(argv[i]))
        return usage_error("'" + std::string(argv[i]) + "' is not a folder");
      // A second --data replaces the first, while --sources folders add up in the order given.
      if (arg == "--data")
        folder = argv[i];
      else
        source_folders.push_back(argv[i]);
    } else if (arg == "--language") {
      if (++i >= argc) return usage_error("option " + arg + " needs a value");
      language_code = argv[i];
      if (!language_code_allowed(language_code))
        return usage_error("'" + language_code + "' is not a language code (such as ko or en_GB)");
    } else if (arg == "-v") {
      verbose = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option '" + arg + "'");
    } else if (!scene_name_allowed(arg.c_str())) {
      return usage_error("'" + arg +
                         "' is not a scene name (a base name such as BLANK, without folder)");
    } else {
      // A scene named twice does no harm: check_game skips it the second time.
      queue.push_back(arg);
    }
  }
  if (queue.empty()) return usage_error("missing SCENE");
  // Values of --data were tested above; this also covers the default, the current folder.
  if (!fs::is_directory(folder)) return usage_error("'" + folder + "' is not a folder");
  try {
    // Declared outside the if so that the scratch folder lasts until check_game has returned.
    // Leaving the try block, by return or by exception, then removes it.
    std::unique_ptr<BuiltSources> built;
    if (!source_folders.empty()) built = std::make_unique<BuiltSources>(folder, source_folders);
    // Comes after the sources are built, since from here on the game's readers look in the folder
    // set here.
    set_data_folder(built ? built->folder() : folder);
    set_language(language_code);
    // Without --language the code is empty and there is nothing to find. The message names the
    // user's folder, even when a scratch folder is being read.
    if (!language_code.empty() && !language_found())
      return usage_error(folder + " has no translation " + LANGUAGES_FOLDER + "/" + language_code);
    return check_game(queue, verbose, built.get());
  } catch (const ToolFailure& failure) {
    // For what stops the check as a whole, such as a scratch folder that cannot be made. A source
    // that merely fails to build is caught earlier and becomes a warning. Both end in status 1.
    tool_say(Label::NONE, "", 0, failure.message);
  } catch (const fs::filesystem_error& error) {
    // The filesystem calls above that take no error code throw this, for instance on a folder that
    // cannot be read or a copy that fails.
    tool_say(Label::NONE, "", 0, error.what());
  }
  return 1;
}

const RegisterCommand registered{
    {"check", "reads scenes as the game does and warns about faults", run}};

}  // namespace

// The same check for callers within the program: no sources, notes not shown, and the status
// returned instead of a process exit. Failures thrown as ToolFailure are not caught here, unlike
// in run, and folder stays set as the data folder afterwards. The language is left as it was.
int check_scenes(const std::string& folder, const std::vector<std::string>& scenes) {
  set_data_folder(folder);
  return check_game(std::deque<std::string>(scenes.begin(), scenes.end()), false, nullptr);
}
