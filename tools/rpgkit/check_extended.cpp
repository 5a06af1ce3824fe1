/*
 * Judges "#else" and "#choice" lines as a section's pieces come in order through take(). An
 * "#else" is judged at once, but "#choice" lines are collected, since their number is known only
 * when the run stops. The next other piece or end_section() stops it, so end_section() must come
 * before another section starts. The collected options point at the caller's pieces, which must
 * stay alive until then.
 */
#include "check_extended.h"

#include <cstring>

#include "story/choice.h"
#include "story/game_file.h"
#include "story/script_lines.h"
#include "story/script_syntax.h"
#include "story/talk.h"

bool ExtendedLines::take(const ScriptPiece& piece, int depth_before, int depth_after) {
  const char* text = piece.text.c_str();
  const bool is_choice = choice_line(text);
  if (!is_choice) check_choice();
  // Cutting the list to the blocks still open forgets the "#else" of a closed one: going from
  // depth 2 to 1 drops entry 1, and a new block at depth 2 starts again at 0. An "#else" needs
  // depth_after no lower than depth_before, as its block's entry is read below.
  else_lines_.resize(size_t(depth_after), 0);
  const bool is_else = else_line(text);
  if (!is_else && !is_choice) return false;
  if (!extended_script()) {
    warn(piece.line, std::string("\"") + (is_else ? "#else" : "#choice") +
                         "\" is a command only in a game whose GAME.TXT says \"script = "
                         "extended\": here it is a line that matches no command");
    return true;
  }
  if (is_choice) {
    options_.push_back(&piece);
    return true;
  }
  if (depth_before == 0) {
    warn(piece.line, "#else with no #if open in this section");
  } else if (else_lines_[size_t(depth_before) - 1] != 0) {
    warn(piece.line, "a second #else in one block (the first at line " +
                         std::to_string(else_lines_[size_t(depth_before) - 1]) +
                         "): each one switches the block between running and skipping");
  } else {
    else_lines_[size_t(depth_before) - 1] = piece.line;
  }
  return true;
}

void ExtendedLines::end_section() {
  check_choice();
  else_lines_.clear();
}

void ExtendedLines::check_choice() {
  if (options_.empty()) return;
  const int first = options_.front()->line;
  // A wrong count is reported once, at the first option, and each option is still checked on its
  // own.
  if (options_.size() < size_t(CHOICE_MIN_OPTIONS) || options_.size() > size_t(CHOICE_MAX_OPTIONS))
    warn(first, "a choice of " + std::to_string(options_.size()) +
                    " options (\"#choice\" lines in a row): it needs 2 or 3, so the game "
                    "shows none of it");
  for (const ScriptPiece* option : options_) {
    const char *argument = nullptr, *text = nullptr;
    if (!parse_choice(option->text.c_str(), &argument, &text)) {
      warn(option->line, "not \"#choice flag(N) TEXT\": the game shows none of the choice");
      continue;
    }
    char* end = nullptr;
    const long number = std::strtol(argument, &end, 10);
    // "12)" passes with end at the bracket; "12x)" stops at x, and ")" alone leaves end where it
    // began.
    if (end == argument || *end != ')' || number < 0 || number >= FLAG_COUNT)
      warn(option->line, "the option's flag is not a number in 0.." +
                             std::to_string(FLAG_COUNT - 1) + ": it is not set");
    if (std::strlen(text) > size_t(CHOICE_OPTION_BYTES))
      warn(option->line, "option of " + std::to_string(std::strlen(text)) +
                             " bytes: the panel fits " +
                             std::to_string(size_t(CHOICE_OPTION_BYTES)) +
                             " after the marker, the rest runs over its frame");
  }
  options_.clear();
}
