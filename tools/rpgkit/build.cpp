// rpgkit build: a game's data folder from a maker's sources folder, by the recipe of recipe.h.
#include <filesystem>
#include <string>

#include "cli.h"
#include "command.h"
#include "font_unifont.h"
#include "recipe.h"
#include "tool_voice.h"

namespace {

// This text is for the reader; the work itself follows recipe(). A step added or changed there
// needs its line changed here by hand.
const char DESCRIPTION[] =
    "Makes in DATA every file the sources in SOURCES give, as the command named beside each\n"
    "would, and only those whose sources changed since (a file's time):\n"
    "  palette.gpl            RPG.PAL              (pal build)\n"
    "  tiles.png              TILE.SPR, 16x16 cells (spr build --count used)\n"
    "  sprites.png            SPRITE.SPR, 16x24 cells (spr build --count used)\n"
    "  portraits/NAME.png     NAME.FCE             (fce build)\n"
    "  maps/NAME.tmx or .tmj  NAME.MAP, NAME.DAT   (map build; the other files in maps/ are\n"
    "                                               its tilesets)\n"
    "  scripts/NAME.txt       NAME.TLK             (tlk build)\n"
    "  lang/CODE.po           LANG/CODE/NAME.TLK   (po build, for each script)\n"
    "  game.txt               GAME.TXT             (game build)\n"
    "  title.png              TITLE.PCX            (pcx build, through RPG.PAL)\n"
    "  GNU Unifont            ENGLISH.FNT, HANGUL.FNT (font build; --unifont PATH, default\n"
    "                         the Debian package's file)\n"
    "A source that cannot be built is said at its line and leaves its file as it was; the\n"
    "others are made all the same, and the status is 1.";

// Goes through the whole recipe even after a failure, counting the steps that fail, and reports
// the count once at the end.
void build(const ParsedArgs& args) {
  std::error_code error;
  // With an error code passed in, is_directory does not throw: a path that cannot be examined
  // gives false and gets the same message as a plain file.
  if (!std::filesystem::is_directory(args.input, error)) fail(args.input, "not a folder");
  const std::string unifont = args.has("--unifont") ? args.value("--unifont") : DEFAULT_UNIFONT;
  int failed = 0;
  for (const RecipeStep& step : recipe(args.input, args.output, unifont)) {
    // A step that is not due is neither run nor counted as failed.
    if (step_due(step) && !run_step(step, "build")) ++failed;
  }
  // Placed after the loop so that one bad source does not keep the others from being made. One
  // failure reads "1 file", three read "3 files".
  if (failed)
    fail(args.input, std::to_string(failed) + (failed == 1 ? " file" : " files") +
                         " could not be made; the data folder keeps their last good ones");
}

int run(int argc, char** argv) {
  return run_actions(
      "build", DESCRIPTION,
      {{"", "build SOURCES [--unifont PATH] -o DATA", {"--unifont"}, build, {"--unifont"}}}, argc,
      argv);
}

// A global object, constructed at program start along with the other globals; that is when the
// command's name, summary and run function are handed over.
const RegisterCommand registered{
    {"build", "a game's data folder from a maker's sources folder", run}};

}  // namespace
