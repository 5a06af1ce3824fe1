/*
 * Builds the table of speakers afresh on each call from the built-in rows and the game file's
 * cast, and matches speaker lines against single rows of it.
 */
#include "story/cast.h"

#include <cstring>

#include "story/game_file.h"

std::vector<Speaker> game_speakers() {
  std::vector<Speaker> table;
  for (const Speaker& built_in : speakers) {
    bool replaced = false;
    for (const CastMember& member : game_file.cast) replaced |= member.name == built_in.name;
    if (!replaced) table.push_back(built_in);
  }
  for (const CastMember& member : game_file.cast)
    table.push_back({member.name.c_str(), member.portrait.c_str(), member.x, member.y});
  return table;
}

bool speaker_named(const char* after_bracket, const Speaker& speaker) {
  if (game_file.cast.empty()) return prefix_match(after_bracket, speaker.name);
  const char* end = std::strchr(after_bracket, ']');
  const size_t length = std::strlen(speaker.name);
  // Comparing lengths first keeps "Tom" (3) from matching "Tomas]" (5); a line without "]" names
  // nobody.
  return end && size_t(end - after_bracket) == length &&
         std::strncmp(after_bracket, speaker.name, length) == 0;
}
