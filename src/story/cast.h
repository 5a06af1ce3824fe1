// Who speaks with a portrait: the three built-in speakers, and in a game whose file lists a
// cast, its speakers too (one listed under a built-in name takes that one's place).
#pragma once
#include <vector>

#include "story/script_syntax.h"

// In the order speaker lines test them; the names point into game_file, which must stay put.
std::vector<Speaker> game_speakers();
// Whether a speaker line, given after its "[", names the speaker: by prefix in the designed
// game, so "[가나야" still draws 가나; by the exact name up to the first "]" in a game that lists
// a cast, so "Tom" and "Tomas" each draw only their own.
bool speaker_named(const char* after_bracket, const Speaker& speaker);
