// How a maker's sources folder becomes a game's data folder: the one place that knows it, used
// by rpgkit build (and so by live play) and by rpgkit check --sources.
//
//   palette.gpl            RPG.PAL
//   tiles.png              TILE.SPR, 16 x 16 cells row by row, the empty cells at its end left out
//   sprites.png            SPRITE.SPR, 16 x 24 cells the same way
//   portraits/NAME.png     NAME.FCE
//   maps/NAME.tmx (.tmj)   NAME.MAP and NAME.DAT; the other files in maps/ are their tilesets
//   scripts/NAME.txt       NAME.TLK
//   lang/CODE.po           LANG/CODE/NAME.TLK for each script
//   game.txt               GAME.TXT, the game file
//   title.png              TITLE.PCX, through RPG.PAL
//   GNU Unifont's hex file ENGLISH.FNT and HANGUL.FNT
#pragma once
#include <string>
#include <vector>

struct RecipeStep {
  std::vector<std::string> outputs;  // paths in the data folder
  std::vector<std::string> sources;  // what they are made from
  std::vector<std::string> command;  // the rpgkit command line that makes them
};

// Every step for the sources there are, in a fixed order. The fonts' step is there when the
// Unifont file is, or when the data folder lacks the fonts (it then says how to get Unifont).
std::vector<RecipeStep> recipe(const std::string& sources, const std::string& data,
                               const std::string& unifont);
// An output missing, or a source (or rpgkit itself) newer than an output, or as new.
bool step_due(const RecipeStep& step);
// Runs the step's command in this process, its faults said in that command's voice; the
// caller's voice is back afterwards. False when the command failed.
bool run_step(const RecipeStep& step, const char* caller);
