// The extended script's lines, "#else" and "#choice", in the sections of a script: their rules
// in a game that declares the extended script, and a warning for each in one that does not.
#pragma once
#include <string>
#include <vector>

#include "check_report.h"
#include "check_script.h"

class ExtendedLines {
 public:
  ExtendedLines(CheckReport& report, const std::string& file) : report_(report), file_(file) {}
  // Every piece of a section in order, with the blocks open before it (the game's count, as
  // a failing condition would start it). True when the piece is an extended line, checked
  // here and not as a command.
  bool take(const ScriptPiece& piece, int depth_before, int depth_after);
  // At the section's end: a choice that ends it is checked.
  void end_section();

 private:
  void warn(int line, const std::string& what) { report_.warn(file_, line, what); }
  void check_choice();

  CheckReport& report_;
  const std::string file_;
  std::vector<const ScriptPiece*> options_;
  std::vector<int> else_lines_;  // by open block: the line of its "#else", 0 for none
};
