#include "command_hint.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "story/script_syntax.h"

namespace {

const char* const ENDIF_KEYWORD = "endif";

// Blanks removed and letters lowered, so that "#setflag(" or "#Set  flag(" can be recognised.
std::string squeezed(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c != ' ' && c != '\t') out += char(std::tolower(c));
  }
  return out;
}

// Edits (a letter put in, left out, changed, or two swapped) between two short words.
size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The keyword whose squeezed form begins the squeezed line, else the one nearest to the line's
// head of about its length, within a slip or two; "" when none is near.
std::string nearest_keyword(const char* text) {
  std::vector<std::string> keywords(std::begin(command_keywords), std::end(command_keywords));
  keywords.push_back(ENDIF_KEYWORD);
  const std::string written = squeezed(text);
  for (const std::string& keyword : keywords) {
    if (written.rfind(squeezed(keyword), 0) == 0) return keyword;
  }
  std::string best;
  size_t best_distance = 0;
  for (const std::string& keyword : keywords) {
    std::string word = squeezed(keyword);
    const size_t allowed = word.size() <= 4 ? 1 : 2;
    for (size_t length = word.size() ? word.size() - 1 : 0; length <= word.size() + 1; ++length) {
      const size_t distance = edit_distance(written.substr(0, length), word);
      if (distance <= allowed && (best.empty() || distance < best_distance)) {
        best = keyword;
        best_distance = distance;
      }
    }
  }
  return best;
}

std::string hint(const char* text) {
  const std::string keyword = nearest_keyword(text);
  return keyword.empty() ? "" : "; did you mean \"#" + keyword + "\"?";
}

}  // namespace

std::string command_line_fault(const char* line, const std::string& shown) {
  const char* text = line + 1;
  const char* argument = nullptr;
  const ScriptCommand command = match_command(text, &argument);
  const int change = skip_count_change(line);
  if (change > 0 && command != COMMAND_IF_SET_FLAG && command != COMMAND_IF_NOT_FLAG)
    return "\"" + shown +
           "\" is neither \"#if set flag(\" nor \"#if not flag(\": ignored when run, yet counted "
           "as a block's start while a block is skipped" +
           hint(text);
  if (command == COMMAND_NONE && change == 0)
    return "\"" + shown + "\" matches no command: ignored" + hint(text);
  return "";
}
