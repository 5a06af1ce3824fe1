// rpgkit check: reads scenes the way the game does and warns about what will misbehave.
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include "check_report.h"
#include "check_scene.h"
#include "check_script.h"
#include "command.h"
#include "platform/data_files.h"
#include "story/dialogue.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "tool_voice.h"

namespace {

// The help text below names the widths.
static_assert(PANEL_TEXT_BYTES == 37 && CAPTION_TEXT_BYTES == 32, "say the new widths in HELP");

const char* const USAGE = "usage: rpgkit check [--data DIR] SCENE...\n";

const char* const HELP =
    "\n"
    "Reads each scene's files (SCENE.TLK, SCENE.MAP, SCENE.DAT) from the data folder DIR\n"
    "(default: the current folder) with the game's own readers, follows every \"map \" command\n"
    "to the scenes it reaches (each checked once), and warns about what will misbehave.\n"
    "Warnings (what will misbehave) and notes (what the game allows but may not be meant) go\n"
    "to stderr as \"rpgkit check: FILE:LINE: warning: what\" or \"rpgkit check: FILE:LINE:\n"
    "note: what\" (no LINE for the file as a whole). Exit status: 0 without warnings (notes do\n"
    "not count), 1 with warnings, 2 bad usage.\n"
    "\n"
    "Talk script (.TLK), as read in pieces of at most 79 bytes:\n"
    "  - missing script (it reads as empty: nothing is said), or one without any \"##\" header\n"
    "  - a line longer than 79 bytes (cut into pieces, each a line of its own), or of exactly\n"
    "    79 bytes (an empty line follows it)\n"
    "  - byte 0x00 (ends the line's text) and byte 0x1A with bytes after it (ends the file)\n"
    "  - a section header without digits (section 0), a number changed by the 16-bit\n"
    "    conversion, a section defined twice (the first wins)\n"
    "  - \"#endif\" with no \"#if\" open in its section; a condition whose block has no \"#endif\"\n"
    "    in its section (when it fails, skipping runs past the section's end: says where the\n"
    "    game goes on)\n"
    "  - a \"#if\" line that is neither \"#if set flag(\" nor \"#if not flag(\"\n"
    "  - a command that matches no keyword (\"#endif\" excepted), with a hint such as\n"
    "    \"#set flag(\" for \"#setflag(\" or \"#set  flag(\"\n"
    "  - flag numbers outside 0..499 after the 16-bit conversion (says what they become),\n"
    "    and missing numbers (read as 0)\n"
    "  - \"map \" to a refused scene name (empty, \"..\", a path separator, a control byte) or\n"
    "    to a scene whose .MAP or .DAT is missing\n"
    "  - \"run talk(\" to a section that the current scene's script lacks (after a \"map \" in\n"
    "    the same section: the new scene's script)\n"
    "  - \"move \" or \"mset \" without a comma; \"direct \" with a direction other than 0..3\n"
    "  - text wider than the panel (37 bytes), a \"str \" caption wider than its box (32 bytes)\n"
    "  - note: a speaker line (\"[\") whose name is not in the speaker table (no portrait)\n"
    "Map (.MAP):\n"
    "  - anything the game's loader refuses (its message is shown)\n"
    "Actors (.DAT):\n"
    "  - a first line longer than 79 bytes (its rest is read as numbers)\n"
    "  - a record that is not seven numbers (where the reading stops), a record cut short\n"
    "    by the end of the file\n"
    "  - actor numbers outside 0..199 (ignored), an actor placed twice, no player (actor 0)\n"
    "  - an actor outside the map, a drawn one (sprite base not -1) on a solid cell, a\n"
    "    direction other than 0..3\n"
    "  - a sprite base whose eight images lie beyond SPRITE.SPR's count (when the data folder\n"
    "    holds SPRITE.SPR)\n"
    "  - an actor that talks (talk mode 0 or 1) but whose section is missing from the script\n"
    "    (bumping into it or Space does nothing)\n"
    "  - note: an actor whose talk mode never talks (not 0 or 1)\n";

int usage_error(const std::string& what) {
  tool_say_usage(what);
  return 2;
}

int run(int argc, char** argv) {
  set_tool_command("check");
  std::string folder = ".";
  std::deque<std::string> queue;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("%s%s", USAGE, HELP);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data") {
      if (++i >= argc) return usage_error("option --data needs a value");
      folder = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option '" + arg + "'");
    } else if (!scene_name_allowed(arg.c_str())) {
      return usage_error("'" + arg + "' is not a scene name (a base name such as BLANK, without folder)");
    } else {
      queue.push_back(arg);
    }
  }
  if (queue.empty()) return usage_error("missing SCENE");
  if (!std::filesystem::is_directory(folder)) return usage_error("'" + folder + "' is not a folder");
  set_data_folder(folder);

  CheckReport report;
  ScriptLibrary scripts;
  load_sprites_for_check(report);
  std::set<std::string> checked;
  while (!queue.empty()) {
    const std::string scene = queue.front();
    queue.pop_front();
    if (!checked.insert(scene).second) continue;
    std::vector<std::string> reached;
    check_script(scene, scripts, report, reached);
    check_scene_files(scene, scripts.of(scene), report);
    queue.insert(queue.end(), reached.begin(), reached.end());
  }
  const int warnings = report.print();
  if (warnings == 0) return 0;
  tool_say(Label::NONE, "", 0,
           std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + " in " +
               std::to_string(checked.size()) + " scene" + (checked.size() == 1 ? "" : "s"));
  return 1;
}

const RegisterCommand registered{{"check", "reads scenes as the game does and warns about faults", run}};

}  // namespace
