// rpgkit pack: a game's data folder as one zip, the form a web page of the engine loads.
#include "cli.h"
#include "command.h"
#include "game_zip.h"
#include "tool_files.h"

namespace {

const char* const DESCRIPTION =
    "Packs the game's data folder DIR into a zip, its files at the top level, after checking\n"
    "that the folder holds every file the game reads at start-up and that the first scene and\n"
    "the scenes it leads to pass rpgkit check, in the game's own lines and in every language.\n"
    "Translated talk scripts go in as LANG/CODE/SCENE.TLK; other folders inside DIR are left\n"
    "out.\n";

// The empty prefix puts the game's files at the top level of the zip, where rpgkit publish passes
// the folder's name and a slash instead. The folder check must come before packing, and the output
// is written last, once the whole zip stands in memory, so a failed check leaves no half-made zip.
void pack(const ParsedArgs& args) {
  check_game_folder(args.input);
  write_bytes(args.output, zip_of(game_files(args.input, ""), args.output));
}

int run(int argc, char** argv) {
  Action action{"", "pack DIR -o GAME.zip", {}, pack};
  action.packs_input_folder = true;
  return run_actions("pack", DESCRIPTION, {action}, argc, argv);
}

const RegisterCommand registered{
    {"pack", "packs a game's data folder into a zip for the web page", run}};

}  // namespace
